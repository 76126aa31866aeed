// The report list base: set-up, the pulsing bar, scrolling, row picks, closing.
#include "ui/Menus/MenuReportBase.h"

#include "I3d/Font.h"
#include "engine/DebugLog.h"
#include "engine/Ent3d/Ent3dBase.h"
#include "engine/FrameClock.h"
#include "engine/Script/ScriptMgr.h"
#include "game/MtGame.h"
#include "ui/Ctl3Base.h"
#include "ui/Custom.h"
#include "ui/MenuKit.h"
#include "ui/MenuKitMake.h"
#include "ui/Menus/MenuReportRows.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Runs the list reports. Create loads the fonts, gives the control ids to Lua, runs the screen
// script, builds the panel, buttons, a Custom drawer and the highlight bar, and pauses the game. A
// subclass then calls BeginList and FinishList, which collects its rows and puts the selection at
// the top. selected and firstVisible drive everything: line and page moves change them, SnapScroll
// turns them into a bar position that the SmoothFloat glides to in Update, and ListHead with the
// subclass's ListCells draws the page. Destroy releases the fonts and restores the clock speed.
constexpr float kScrollSeconds = 0.1f;

// Custom draw callback; user is the report set in Create, so a subclass's DrawList runs through
// the virtual call.
int DrawListHook(intptr_t user) {
    if (auto* report = reinterpret_cast<MenuReportBase*>(user)) report->DrawList();
    return 1;
}

// The header text the kit's panel made: the last text among the menu's controls.
StaticText* LastText(ENTBASE* menu) {
    // Children marked for deletion are skipped and later matches replace earlier ones, so the
    // result is the last live StaticText; a menu without a node gives null.
    StaticText* found = nullptr;
    if (!menu || !menu->node) return nullptr;
    for (EntNode* c = menu->node->firstChild; c; c = c->next)
        if (auto* t = c->deleteCount ? nullptr : dynamic_cast<StaticText*>(c->object)) found = t;
    return found;
}

// The screen's script, run once for its Create. The script is auto-deleting: the script manager
// frees it once it has finished, so the report forgets it as soon as the call returns.
void RunCreateScript(MenuReportBase* menu, const char* scriptPath) {
    // Create is called with the menu as its one argument and no results, only when the file runs
    // and defines Create as a function; createScript is set only for that span.
    LuaScript* script = LuaScriptNew();
    if (!script) return;
    script->SetAutoDelete(1);
    menu->createScript = script;
    // Every menu script defines the same global: a stale one would be another menu's.
    LuaSetGlobalNil("Create");
    const std::string path = std::string(Ctl3DataFolder()) + scriptPath;
    if (script->RunFile(path.c_str()) == 1 && LuaGlobalIsFunction("Create")) {
        script->GetGlobal("Create");
        script->PushPtr(menu);
        script->Call(1, 0);
    }
    menu->createScript = nullptr;
}
} // namespace

Menu3Base* MenuReportOpen(const char* className, ENTBASE* parent, ENTBASE** viewed,
                          ENTBASE* opener) {
    MenuOpenArgs args;
    args.returnMenu = opener;
    args.out[0] = viewed;
    return MenuOpen(className, parent, &args);
}

// ---- set-up ----

int MenuReportBase::Create(EntNode* n) {
    // No menu scale is set: menus are drawn at scale 1, which no field needs to hold.
    Menu3Base::Create(n);
    rowCount = 0;
    rowsPerPage = 12;

    const std::string fonts = std::string(Ctl3DataFolder()) + "\\Fonts\\";
    smallFont = FontAcquire((fonts + "Georgia_14").c_str());
    if (!smallFont)
        DbgPrintf(DBG_GENERAL, "Report: font %s not loaded; its text is not drawn\n", "Georgia_14");
    // Held while the report is open, so the kit's headings find it in the cache.
    largeFont = FontAcquire((fonts + "Georgia_20").c_str());
    rowHeight = FontRowHeight();
    headerY = 240.0f;
    viewingY = 620.0f;
    columnX[0] = 160.0f;
    columnX[1] = 410.0f;
    columnX[2] = 510.0f;
    columnX[3] = 610.0f;
    listLeft = 160.0f;
    listTop = 280.0f;
    listRight = 866.0f;
    listBottom = listTop + 12.0f * rowHeight;

    // These globals give the screen script the control ids; C_STATIC is -1, the id that static
    // controls are made with.
    LuaSetGlobalNumber(-1.0, "C_STATIC");
    LuaSetGlobalNumber(REPORT_UP, "C_UP");
    LuaSetGlobalNumber(REPORT_DOWN, "C_DOWN");
    LuaSetGlobalNumber(REPORT_OK, "C_OK");
    LuaSetGlobalNumber(REPORT_VIEW, "C_VIEW");
    LuaSetGlobalNumber(REPORT_HIGHLIGHT, "C_HIGHLIGHT");
    mtGame = dynamic_cast<MtGame*>(EntTreeFindType(EntGetRoot(this), "MtGame"));
    game = mtGame;
    RunCreateScript(this, "Menu\\EquipResource\\EquipResource.lua");

    MenuKitDimBackground(this);
    // title is set only when the kit's header was made, so SetTitle does nothing otherwise.
    if (MenuKitLargePanelHeader(512.0f, 428.0f, u"", this)) title = LastText(this);
    MenuKitButtonOk(REPORT_OK, 582.0f, 663.0f, this);
    MenuKitButtonView(REPORT_VIEW, 332.0f, 663.0f, this);
    MenuKitButtonUp(REPORT_UP, 60.0f, 200.0f, this);
    MenuKitButtonPageUp(REPORT_PAGE_UP, 60.0f, 260.0f, this);
    MenuKitButtonPageDown(REPORT_PAGE_DOWN, 60.0f, 560.0f, this);
    MenuKitButtonDown(REPORT_DOWN, 60.0f, 620.0f, this);

    if (auto* list = MenuKitMake<Custom>("Custom", this, REPORT_LIST, 0.0f, 0.0f, nullptr)) {
        list->drawFn = DrawListHook;
        list->user = reinterpret_cast<intptr_t>(this);
        list->Start();
    }
    highlight = MenuKitMake<StaticGraphic>("StaticGraphic", this, REPORT_HIGHLIGHT, kReportBarX,
                                           listTop, nullptr, "Highlight");
    if (highlight) {
        highlight->horizAlign = 1;
        highlight->width = kReportBarWidth;
        highlight->height = rowHeight;
        highlight->colour = kReportBarColour;
        std::snprintf(highlight->textureName, sizeof highlight->textureName, "Highlight");
        highlight->Start();
    }

    FocusCtl(REPORT_OK);
    LinkCtlNav(REPORT_VIEW, REPORT_OK, REPORT_OK, REPORT_OK, REPORT_OK);
    LinkCtlNav(REPORT_OK, REPORT_VIEW, REPORT_VIEW, REPORT_VIEW, REPORT_VIEW);

    // pausedGame records that this report paused the game, so Destroy restores the clock speed
    // only in that case.
    if (mtGame) {
        MtGamePause(mtGame);
        pausedGame = 1;
    } else {
        DbgPrintf(DBG_GENERAL, "Report: no game object; nothing to pause or report\n");
    }

    scroll.SetTime(kScrollSeconds);
    // The bar is placed at once on the centre of the selected row: with selected equal to
    // firstVisible and 18-unit rows, 280 + 9 = 289.
    scroll.SetImmediate(listTop + (float(selected - firstVisible) + 0.5f) * rowHeight);
    return 1;
}

float MenuReportBase::FontRowHeight() const {
    return smallFont ? smallFont->cellHeight + 2.0f : kReportFallbackRowHeight;
}

// Without columns, the four lefts set earlier are kept; the row height is read from the font
// again.
void MenuReportBase::BeginList(int32_t pageRows, const char16_t* titleText, const float* columns) {
    rowsPerPage = pageRows;
    rowHeight = FontRowHeight();
    if (columns)
        for (int i = 0; i < 4; ++i)
            columnX[i] = columns[i];
    SetTitle(titleText);
}

void MenuReportBase::FinishList(const char* name) {
    FocusCtl(REPORT_OK);
    SetName(name);
    DbgPrintf(DBG_GENERAL, "Menu: %s (%s)\n", GetName(), name);
    // The bar's target is set to the first row and then snapped there, so it starts still rather
    // than gliding.
    Collect();
    ResetSelection();
    scroll.SetTime(kScrollSeconds);
    SnapScroll(true);
}

int MenuReportBase::Start() {
    // The out pointer is cleared on start, so the opener sees null unless View stores an entity.
    if (viewedOut) *viewedOut = nullptr;
    return 1;
}

void MenuReportBase::SetOpenArgs(const MenuOpenArgs& args) {
    opener = EntRef(args.returnMenu);
    viewedOut = static_cast<ENTBASE**>(args.out[0]);
}

int MenuReportBase::Destroy() {
    // Only what was acquired goes back.
    if (smallFont) SharedObjRelease(smallFont);
    if (largeFont) SharedObjRelease(largeFont);
    smallFont = largeFont = nullptr;
    if (pausedGame && mtGame) mtGame->RestoreClockSpeed();
    pausedGame = 0;
    return Menu3Base::Destroy();
}

int MenuReportBase::OnEntityRemoved(ENTBASE* gone) {
    // Dropping the game object here keeps Destroy from restoring a removed game's clock, and keeps
    // a subclass such as the Hire click from using it.
    if (gone == mtGame) mtGame = nullptr, game = nullptr;
    ForgetEntity(gone);
    return 1;
}

// ---- per frame ----

int MenuReportBase::Update(float) {
    const float dt = g_frameSeconds;
    if (std::isfinite(dt) && dt > 0.0f) pulsePhase = std::fmod(pulsePhase + dt, 1.0f);
    scroll.Update(dt);
    if (highlight) {
        highlight->SetPos2D(kReportBarX, scroll.value);
        highlight->colour = ReportBarColour(pulsePhase);
    }
    return Menu3Base::Update(dt);
}

// ---- the list ----

void MenuReportBase::LinkExtraButton() {
    LinkCtlNav(REPORT_VIEW, REPORT_OK, REPORT_OK, REPORT_OK, REPORT_EXTRA);
    LinkCtlNav(REPORT_EXTRA, REPORT_OK, REPORT_OK, REPORT_VIEW, REPORT_OK);
    LinkCtlNav(REPORT_OK, REPORT_VIEW, REPORT_VIEW, REPORT_EXTRA, REPORT_VIEW);
}

void MenuReportBase::ResetSelection() {
    firstVisible = 0;
    selected = 0;
    scroll.SetTarget(listTop + rowHeight * 0.5f);
}

void MenuReportBase::SnapScroll(bool snap) {
    // Targets the centre of the selected row within the page: listTop 280, the fourth row of the
    // page (offset 3) and height 18 give 280 + 54 + 9 = 343.
    const float y = listTop + float(selected - firstVisible) * rowHeight + rowHeight * 0.5f;
    scroll.SetTarget(y);
    if (snap) scroll.SetImmediate(y);
}

int32_t MenuReportBase::RowAt(float x, float y) const {
    // A point outside the list rectangle, a row height that is not positive or is NaN, or a row
    // past the count all give -1. For example, y = 320 with listTop 280 and 18-unit rows gives
    // firstVisible + 2.
    if (!(x >= listLeft && x <= listRight && y >= listTop && y <= listBottom)) return -1;
    if (!(rowHeight > 0.0f)) return -1;
    const int32_t row = firstVisible + int32_t((y - listTop) / rowHeight);
    return row < rowCount ? row : -1;
}

void MenuReportBase::SelectRow(int32_t index) {
    if (index < 0 || index >= rowCount) return;
    selected = index;
    if (index < firstVisible) firstVisible = index;
    // Scrolls just enough to bring the row onto the page: index 15 with 12 rows per page and top 0
    // moves the top to 4.
    if (index > firstVisible + rowsPerPage - 1) firstVisible = index - rowsPerPage + 1;
    SnapScroll(false);
}

void MenuReportBase::LineUp() {
    if (rowCount <= 0) return;
    if (selected > 0) --selected;
    if (selected < firstVisible) firstVisible = selected;
    SnapScroll(false);
}

void MenuReportBase::LineDown() {
    if (rowCount <= 0) return;
    if (selected < rowCount - 1) ++selected;
    // Selected 11 with top 0 and 12 rows per page moves to 12, which pushes the top to 1.
    if (selected > firstVisible + rowsPerPage - 1) firstVisible = selected - rowsPerPage + 1;
    SnapScroll(false);
}

void MenuReportBase::PageUp() {
    if (rowCount <= 0) return;
    // Both the top and the selection move back a page, each stopping at 0, and the bar jumps
    // rather than glides.
    firstVisible = firstVisible - rowsPerPage < 0 ? 0 : firstVisible - rowsPerPage;
    selected = selected - rowsPerPage < 0 ? 0 : selected - rowsPerPage;
    SnapScroll(true);
}

namespace {
int32_t ClampPageDown(int32_t value, int32_t count, int32_t page) {
    // Caps a moved row at the last row first, then at the top of the last full page: with 30 rows
    // and a page of 12, a top of 24 becomes 18 and a selection of 32 becomes 29.
    if (value > count - 1) return count - 1;
    if (value > count - page) return count - page;
    return value;
}
} // namespace

void MenuReportBase::PageDown() {
    if (rowCount <= 0) return;
    firstVisible = ClampPageDown(firstVisible + rowsPerPage, rowCount, rowsPerPage);
    selected = ClampPageDown(selected + rowsPerPage, rowCount, rowsPerPage);
    // A list shorter than a page would put its top on a negative row.
    if (firstVisible < 0) firstVisible = 0;
    if (selected < 0) selected = 0;
    SnapScroll(true);
}

int32_t MenuReportBase::LastShownRow() const {
    const int32_t first = firstVisible < 0 ? 0 : firstVisible;
    // The end is one past the last row shown: top 24 with 12 rows per page and 30 rows gives 30.
    return first + rowsPerPage < rowCount ? first + rowsPerPage : rowCount;
}

int32_t MenuReportBase::ListHead(ReportSink& sink, std::initializer_list<const char16_t*> headers) {
    if (firstVisible < 0) firstVisible = 0;
    // The top is pulled up to 0 first; -1 means no row to draw, which includes an empty list.
    if (firstVisible >= rowCount) return -1;
    const int32_t last = LastShownRow();
    int column = 0;
    for (const char16_t* header : headers)
        if (column < 4) sink.Text(columnX[column++], headerY, kReportHeaderColour, header);
    sink.TextF(columnX[0], viewingY, kReportHeaderColour, u"Viewing %i-%i of %i", firstVisible + 1,
               last, rowCount);
    return last;
}

// ---- input ----

void MenuReportBase::Close() {
    if (ENTBASE* back = opener.Get()) back->SetActive();
    EntDestroyTree(this);
}

bool MenuReportBase::ViewEntity(ENTBASE* entity) {
    if (!entity) return false;
    CameraVantorFocusEnt(EntGetRoot(this), entity);
    // The camera is sent and the entity stored before Close, which must come last because it
    // destroys this report.
    if (viewedOut) *viewedOut = entity;
    Close();
    return true;
}

void MenuReportBase::SetTitle(const char16_t* text) {
    if (title) title->SetTextW(text);
}

int MenuReportBase::OnMessage(const SlEvent* e) {
    if (!active) return 0;
    if (!e) return 1;
    if (e->type == SL_MOUSEPOS) {
        mouseX = SlUnpackFloat(e->a);
        mouseY = SlUnpackFloat(e->b);
        return 1;
    }
    if (e->type == SL_MOUSE0DOWN) {
        // A report opened under a still pointer has heard no move: the row is the one under it.
        Ctl3PointerAt(&mouseX, &mouseY);
        const int32_t row = RowAt(mouseX, mouseY);
        if (row >= 0) SelectRow(row);
        return 1;
    }
    // Up and down move the row, as in the load lists (View and OK sit side by side and need
    // only left and right), and the back key presses OK: the report is read and left by keys.
    if (e->type == SL_MENUUP || e->type == SL_MENUDOWN) {
        e->type == SL_MENUUP ? LineUp() : LineDown();
        return 0;
    }
    if (ForwardToCtl(e, REPORT_OK)) return 0;
    if (e->type != CTL3_EVENT || e->b != CTL3_CLICK) return 1;
    switch (e->a) {
        case REPORT_UP: LineUp(); return 1;
        case REPORT_DOWN: LineDown(); return 1;
        case REPORT_PAGE_UP: PageUp(); return 1;
        case REPORT_PAGE_DOWN: PageDown(); return 1;
        case REPORT_OK: Close(); return 0;
        case REPORT_VIEW: {
            const bool inList = selected >= 0 && selected < rowCount;
            // A null row entity keeps the report open and answers 1; after a view the report is
            // gone and 0 is returned.
            return inList && ViewEntity(RowEntity(selected)) ? 0 : 1;
        }
        default: return 1;
    }
}

// ---- drawing ----

void MenuReportBase::DrawList() {
    // The sink wraps the small font, which may be null; the base's ListCells draws nothing.
    ReportDrawSink sink(smallFont);
    ListCells(sink);
}
