// The career menu.
#include "ui/Menus/MenuCareer.h"

#include "engine/Input/SlInput.h"
#include "engine/PropDb.h"
#include "engine/WorldClass.h"
#include "ui/MenuKit.h"
#include "ui/Menus/CareerMenus.h"
#include "ui/MouseCursorSetup.h"
#include "world/EntMusic.h"

namespace {
// OnMessage switches on these ids as event->a, and kNames gives the controls' names in the same
// order.
enum : int32_t { kNew = 0, kLoad = 1, kBack = 2 };
const char* const kNames[] = {"C_NEW", "C_LOAD", "C_BACK"};
} // namespace

int MenuCareer::Create(EntNode* n) {
    MenuCreateConcrete(this, n, MenuNames{kNames, 3, true}, "Menu\\Sandbox\\MenuSandbox.lua");
    alpha = 1.0f;
    MenuKitBackground(kMenuPurpleBackground, this);
    MenuKitAnimLogo(this);
    MenuKitPanel(512.0f, 380.0f, this);
    MenuKitTextCentred(u"CAREER", 512.0f, 228.0f, this);
    MenuKitTextButtonCentred(kNew, u"New Career", 512.0f, 350.0f, this);
    MenuKitTextButtonCentred(kLoad, u"Load and Continue", 512.0f, 410.0f, this);
    MenuKitButtonBack(kBack, 330.0f, 510.0f, this);
    // Linked in a ring, so that Up and Down reach every choice without the mouse.
    LinkCtlNav(kNew, kBack, kLoad, -1, -1);
    // Each call names a control and then the one above and below it: Down from Back wraps to New,
    // and Up from New wraps to Back.
    LinkCtlNav(kLoad, kNew, kBack, -1, -1);
    LinkCtlNav(kBack, kLoad, kNew, -1, -1);
    MenuFinishConcrete(this, "MenuCareer");
    g_cursorFrameIndex = CURSOR_FRAME_POINTER;
    MusicPlayByName(EntGetRoot(this), kMenuMusic);
    return 1;
}

int MenuCareer::OnMessage(const SlEvent* event) {
    // An inactive menu tells the tree to skip its children, so its buttons take no input either.
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!event) return 1;
    // ForwardToCtl may take the event itself, with kBack as the control for the back key; a taken
    // event ends here.
    if (ForwardToCtl(event, kBack)) return 1;
    // Only control clicks reach the switch; anything else is answered with 1 and ignored.
    if (event->type != CTL3_EVENT || event->b != CTL3_CLICK) return 1;
    switch (event->a) {
        case kNew: return MenuSwitchTo(this, "MenuNewCareer");
        case kLoad: return MenuSwitchTo(this, "MenuLoadCareer");
        case kBack: return MenuSwitchTo(this, "MenuMain");
        default: return 1;
    }
}

// Null when MenuOpen makes nothing or makes something other than a MenuCareer.
MenuCareer* MenuCareerOpen(ENTBASE* parent) {
    return dynamic_cast<MenuCareer*>(MenuOpen("MenuCareer", parent, nullptr));
}

namespace {
PropDb* Db() {
    static PropDb s_db;
    // The table is filled only while it has no first entry, so it is built on the first call and
    // reused after that, with one 32-character name property.
    if (!s_db.first) {
        PropDbSetName(&s_db, "MenuCareer");
        PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(MenuCareer, name), 32);
    }
    return &s_db;
}

const WorldClassDef kClass = {"MenuCareer", Db, WorldMake<MenuCareer>, nullptr};
} // namespace

intptr_t EcMenuCareerProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
