// The overwrite question.
#include "ui/Menus/MenuFileExists.h"

#include "I3d/Font.h"
#include "engine/Input/SlInput.h"
#include "engine/PropDb.h"
#include "engine/WorldClass.h"
#include "ui/GraphicButton.h"
#include "ui/MenuKit.h"
#include "ui/StaticText.h"

#include <cstdio>

namespace {
// kOverwrite and kCancel are the buttons' ids and also the values OnMessage compares with
// event->a.
enum : int32_t { kOverwrite = 0, kCancel = 1, kName = 2 };
constexpr const char* kScript = "Menu\\ConfirmExit\\MenuConfirmExit.lua";

// Makes a GraphicButton child that shows texture from (0, 0) to (right, bottom); if the child
// cannot be made, nothing is shown and nothing is reported.
void Picture(int32_t id, float x, float y, const char* texture, int32_t right, int32_t bottom,
             ENTBASE* menu) {
    auto* b = dynamic_cast<GraphicButton*>(EntCreateChild("GraphicButton", menu));
    if (!b) return;
    b->id = id;
    b->SetPos2D(x, y);
    b->colour = kMenuKitColour;
    b->image.left = 0;
    b->image.top = 0;
    b->image.right = right;
    b->image.bottom = bottom;
    std::snprintf(b->image.textureName, sizeof b->image.textureName, "%s", texture);
    b->Start();
}

// Makes a StaticText child at x 512 in Georgia_20 with the kit colour; the entity name is set only
// when one is given.
void Line(int32_t id, const char16_t* text, const char* name, float y, ENTBASE* menu) {
    auto* t = dynamic_cast<StaticText*>(EntCreateChild("StaticText", menu));
    if (!t) return;
    t->id = id;
    t->SetPos2D(512.0f, y);
    t->SetTextW(text);
    t->SetFont(FontFind("Georgia_20"));
    t->horizAlign = 1;
    t->colour = kMenuKitColour;
    if (name) t->SetName(name);
    t->Start();
}
} // namespace

int MenuFileExists::Create(EntNode* n) {
    MenuCreateConcrete(this, n, MenuNames{nullptr, 0, true}, kScript);
    MenuKitDimBackground(this);
    MenuKitAnimLogo(this);
    MenuKitPanel(512.0f, 380.0f, this);
    Picture(kOverwrite, 583.0f, 533.0f, "Menu\\ConfirmExit\\button_ok.dds", 96, 56, this);
    Picture(kCancel, 332.0f, 533.0f, "Menu\\ConfirmExit\\button_cancel.dds", 133, 55, this);
    Line(kName, u"", nullptr, 380.0f, this);
    Line(kMenuKitStaticId, u"This file already exists.", "Exists", 400.0f, this);
    Line(kMenuKitStaticId, u"Do you want to overwrite it?", "Overwrite", 440.0f, this);
    // Each button's first two links lead to itself and its last two lead to the other button, so
    // the arrow keys only switch between the two.
    LinkCtlNav(kOverwrite, kOverwrite, kOverwrite, kCancel, kCancel);
    LinkCtlNav(kCancel, kCancel, kCancel, kOverwrite, kOverwrite);
    MenuFinishConcrete(this, "MenuFileExists");
    FocusCtl(kCancel);
    return 1;
}

// The name is copied up to MENU_FILE_EXISTS_NAME_MAX units and always terminated, because fileName
// has one spare unit: a 300-unit name keeps 260 units with fileName[260] = 0, and a null texts[0]
// gives an empty name. The answer byte's address may be null.
void MenuFileExists::SetOpenArgs(const MenuOpenArgs& args) {
    opener = EntRef(args.returnMenu);
    result = static_cast<uint8_t*>(args.out[0]);
    size_t n = 0;
    for (const char16_t* p = args.texts[0]; p && *p && n < MENU_FILE_EXISTS_NAME_MAX; ++p)
        fileName[n++] = *p;
    fileName[n] = 0;
}

int MenuFileExists::Start() {
    // Without the kName control the name is simply not shown.
    if (Ctl3Base* name = FindCtl(kName)) name->SetTextW(fileName);
    return Menu3Base::Start();
}

int MenuFileExists::OnMessage(const SlEvent* event) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (ForwardToCtl(event, kCancel)) return 0; // the back key answers Cancel
    // Only a click on Overwrite or Cancel closes the menu; every other event returns 1 and leaves
    // it up.
    if (!event || event->type != CTL3_EVENT || event->b != CTL3_CLICK) return 1;
    if (event->a != kOverwrite && event->a != kCancel) return 1;
    // The byte lives in the opener: written only while the opener is there (or there is none).
    ENTBASE* back = opener.Get();
    // Overwrite writes 1 and Cancel writes 0.
    if (result && (back || !opener.Address())) *result = event->a == kOverwrite ? 1 : 0;
    if (back) back->SetActive();
    // The opener is made active before the menu destroys itself, and nothing touches the menu
    // afterwards.
    EntDestroyTree(this);
    return 0;
}

MenuFileExists* MenuFileExistsOpen(ENTBASE* parent, const char16_t* fileName, uint8_t* result,
                                   ENTBASE* opener) {
    MenuOpenArgs args;
    args.returnMenu = opener;
    args.out[0] = result;
    args.texts[0] = fileName;
    return dynamic_cast<MenuFileExists*>(MenuOpen("MenuFileExists", parent, &args));
}

namespace {
PropDb* Db() {
    static PropDb s_db;
    // The database is filled on the first call only, while s_db has no first entry; later calls
    // return the same database.
    if (!s_db.first) {
        PropDbSetName(&s_db, "MenuFileExists");
        PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(MenuFileExists, name), 32);
    }
    return &s_db;
}

const WorldClassDef kClass = {"MenuFileExists", Db, WorldMake<MenuFileExists>, nullptr};
} // namespace

intptr_t EcMenuFileExistsProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
