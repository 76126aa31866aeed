// The stand-alone power list.
#include "ui/Menus/MenuPowerStats.h"

#include "I3d/Font.h"
#include "engine/DebugLog.h"
#include "engine/Ent3d/Ent3dBase.h"
#include "engine/FrameClock.h"
#include "ui/Custom.h"
#include "ui/GraphicButton.h"
#include "ui/MenuKit.h"
#include "ui/MenuKitMake.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"
#include "ui/TextButton.h"
#include "ui/UiClass.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Shows a list of entities gathered by ReportCollect with the ReportIsPowered test, with their
// power totals, on its own panel with a pulsing bar, Up and Down, OK and View. Create loads two
// fonts, lays out the ScrollList, makes the controls and a Custom drawer whose hook calls
// DrawList, then collects the rows and sums the totals once. Update moves the bar to the list's
// smoothed value each frame. OK and a successful View both end in Close, which reactivates the
// opener before destroying this tree.
constexpr int32_t kRowsPerPage = 10;

// Draw callback for the Custom control: user carries this menu's pointer, set in Create, and the
// hook returns 1 whether or not a menu was given.
int DrawListHook(intptr_t user) {
    if (auto* menu = reinterpret_cast<MenuPowerStats*>(user)) menu->DrawList();
    return 1;
}

// Makes a GraphicButton with the given id and texture at x, y under the menu and sizes its image
// to 96 by 56; if the kit cannot make it, the button is simply absent.
void Button(int32_t id, const char* name, const char* texture, float x, float y, ENTBASE* menu) {
    auto* b = MenuKitMake<GraphicButton>("GraphicButton", menu, id, x, y, nullptr, name);
    if (!b) return;
    b->image.right = 96;
    b->image.bottom = 56;
    std::snprintf(b->image.textureName, sizeof b->image.textureName, "%s", texture);
    b->Start();
}
} // namespace

int MenuPowerStats::Create(EntNode* n) {
    Menu3Base::Create(n);
    const std::string fonts = std::string(Ctl3DataFolder()) + "\\Fonts\\";
    smallFont = FontAcquire((fonts + "Georgia_14").c_str());
    largeFont = FontAcquire((fonts + "Georgia_20").c_str());
    if (!smallFont || !largeFont)
        DbgPrintf(DBG_GENERAL, "MenuPowerStats: font %s not loaded; its text is not drawn\n",
                  !smallFont ? "Georgia_14" : "Georgia_20");
    list.visible = kRowsPerPage;
    // Rows are the small font's cell height plus 2, or the 18-unit fallback when that font did not
    // load.
    list.rowHeight = smallFont ? smallFont->cellHeight + 2.0f : kReportFallbackRowHeight;
    list.left = 160.0f;
    list.hitTop = 280.0f;
    list.right = 866.0f;
    // The area spans 12 rows below hitTop: with 18-unit rows, 280 + 216 = 496.
    list.bottom = list.hitTop + 12.0f * list.rowHeight;
    list.columnX = kReportBarWidth;
    list.bar.SetTime(0.1f);

    if (auto* panel = MenuKitMake<StaticGraphic>("StaticGraphic", this, -1, 512.0f, 428.0f, nullptr,
                                                 "Background")) {
        panel->horizAlign = 1;
        panel->width = 913.0f;
        panel->height = 567.0f;
        std::snprintf(panel->textureName, sizeof panel->textureName,
                      "Menu\\HUD\\PanelGenericLarge.dds");
        panel->Start();
    }
    if (auto* title = MenuKitMake<StaticText>("StaticText", this, -1, 512.0f, 178.0f,
                                              u"POWER USAGE SUMMARY")) {
        title->SetFont(largeFont);
        title->horizAlign = 1;
        title->Start();
    }
    Button(REPORT_OK, "OK", "Menu\\EquipResource\\ButtonOK.dds", 582.0f, 663.0f, this);
    MenuKitTextButton(REPORT_VIEW, u"VIEW", 332.0f, 663.0f, this);
    Button(REPORT_UP, "Up", "Menu\\EquipResource\\ButtonUp.dds", 60.0f, 200.0f, this);
    Button(REPORT_DOWN, "Down", "Menu\\EquipResource\\ButtonDown.dds", 60.0f, 620.0f, this);
    // The rows are drawn by this Custom control, which calls back into DrawList through
    // DrawListHook with this menu as its user value.
    if (auto* drawer = MenuKitMake<Custom>("Custom", this, REPORT_LIST, 0.0f, 0.0f, nullptr)) {
        drawer->drawFn = DrawListHook;
        drawer->user = reinterpret_cast<intptr_t>(this);
        drawer->Start();
    }
    // The bar starts at hitTop; Update then moves it to the list's smoothed value every frame.
    highlight = MenuKitMake<StaticGraphic>("StaticGraphic", this, REPORT_HIGHLIGHT, kReportBarX,
                                           list.hitTop, nullptr, "Highlight");
    if (highlight) {
        highlight->horizAlign = 1;
        highlight->width = kReportBarWidth;
        highlight->height = list.rowHeight;
        highlight->colour = kReportBarColour;
        std::snprintf(highlight->textureName, sizeof highlight->textureName, "Highlight");
        highlight->Start();
    }

    // Rows are gathered once, at most REPORT_ROWS_MAX, and the totals are summed here only, so a
    // row forgotten later leaves the totals unchanged.
    list.SetCount(ReportCollect(EntGetRoot(this), ReportIsPowered, rows, REPORT_ROWS_MAX));
    totals = ReportSumPower(rows, list.count);
    list.Reset();
    list.SetTarget(true);
    FocusCtl(REPORT_OK);
    LinkCtlNav(REPORT_VIEW, REPORT_OK, REPORT_OK, REPORT_OK, REPORT_OK);
    LinkCtlNav(REPORT_OK, REPORT_VIEW, REPORT_VIEW, REPORT_VIEW, REPORT_VIEW);
    SetName("MenuPowerStats");
    DbgPrintf(DBG_GENERAL, "Menu: %s (MenuPowerStats)\n", GetName());
    return 1;
}

void MenuPowerStats::SetOpenArgs(const MenuOpenArgs& args) {
    opener = EntRef(args.returnMenu);
}

int MenuPowerStats::Destroy() {
    if (smallFont) SharedObjRelease(smallFont);
    if (largeFont) SharedObjRelease(largeFont);
    smallFont = largeFont = nullptr;
    return Menu3Base::Destroy();
}

int MenuPowerStats::OnEntityRemoved(ENTBASE* gone) {
    ReportForgetRow(rows, list.count, gone);
    return 1;
}

// The step comes from g_frameSeconds, not the parameter; a NaN, infinite, zero or negative step
// leaves the pulse alone, and the pulse wraps within 0 to 1.
int MenuPowerStats::Update(float) {
    const float dt = g_frameSeconds;
    if (std::isfinite(dt) && dt > 0.0f) pulsePhase = std::fmod(pulsePhase + dt, 1.0f);
    list.bar.Update(dt);
    if (highlight) {
        highlight->SetPos2D(kReportBarX, list.bar.value);
        highlight->colour = ReportBarColour(pulsePhase);
    }
    return Menu3Base::Update(dt);
}

void MenuPowerStats::DrawList() {
    if (list.top < 0) list.top = 0;
    // An empty list, or a top at or past the count, draws nothing. Otherwise the shown rows end at
    // top + visible or the count: top 5, 10 visible and 12 rows gives rows 5 to 11.
    if (list.top >= list.count) return;
    const int32_t last =
        list.top + list.visible < list.count ? list.top + list.visible : list.count;
    const ReportPowerLayout layout = {headerY, viewingY, list.hitTop, list.rowHeight, columnX};
    // The sink draws with the small font; ReportPowerCells draws the rows from top up to, but not
    // including, last, and the totals.
    ReportDrawSink sink(smallFont);
    ReportPowerCells(sink, layout, rows, list.count, list.top, last, totals);
}

void MenuPowerStats::Close() {
    if (ENTBASE* back = opener.Get()) back->SetActive();
    EntDestroyTree(this);
}

int MenuPowerStats::OnMessage(const SlEvent* e) {
    if (!active) return 0;
    if (!e) return 1;
    if (e->type == SL_MOUSEPOS || e->type == SL_MOUSE0DOWN) {
        list.OnMessage(e);
        return 1;
    }
    // As in the list reports: up and down move the row, the back key presses OK.
    if (e->type == SL_MENUUP || e->type == SL_MENUDOWN) {
        e->type == SL_MENUUP ? list.Up() : list.Down();
        return 0;
    }
    if (ForwardToCtl(e, REPORT_OK)) return 0;
    if (e->type != CTL3_EVENT || e->b != CTL3_CLICK) return 1;
    switch (e->a) {
        case REPORT_UP: list.Up(); return 1;
        case REPORT_DOWN: list.Down(); return 1;
        case REPORT_OK: Close(); return 0;
        // View needs a selected index inside the count whose row entity still lives; otherwise the
        // menu stays open and 1 is returned. With one, the camera focuses on it and the menu
        // closes.
        case REPORT_VIEW: {
            const int32_t at = list.selected;
            ENTBASE* entity =
                list.count > 0 && at >= 0 && at < list.count ? rows[at].Get() : nullptr;
            if (!entity) return 1;
            CameraVantorFocusEnt(EntGetRoot(this), entity);
            Close();
            return 0;
        }
        default: return 1;
    }
}

namespace {
const WorldClassDef kClass = {"MenuPowerStats", nullptr, WorldMake<MenuPowerStats>, nullptr};
} // namespace

intptr_t EcMenuPowerStatsProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

// Opens the menu by class name with the opener as the menu to reactivate on close; no out pointer
// for a viewed entity is given.
Menu3Base* MenuPowerStatsOpen(ENTBASE* parent, ENTBASE* opener) {
    MenuOpenArgs args;
    args.returnMenu = opener;
    return MenuOpen("MenuPowerStats", parent, &args);
}
