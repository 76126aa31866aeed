// The main menu's and the pause menu's stand-ins for the options tests.
#include "tests/ui/Menus/OptionsMenuDoubles.h"

#include "tests/ui/Menus/OptionsTestFixture.h"

#include "engine/Input/SlInput.h"
#include "game/MtGame.h"
#include "ui/MenuKit.h"
#include "ui/TextButton.h"
#include "world/EntMusic.h"

#include <string>

// Counts how many main and pause menus were built; tests compare the count before and after OK to
// tell a freshly built menu from one made active again.
int g_optionsMainMade = 0;
int g_optionsPauseMade = 0;

namespace {
// False for a null event; true only for a control event whose `b` is a click.
bool IsClick(const SlEvent* e) {
    return e && e->type == CTL3_EVENT && e->b == CTL3_CLICK;
}
} // namespace

// ---- the main menu ----

int OptionsMainDouble::Create(EntNode* n) {
    Menu3Base::Create(n);
    ++g_optionsMainMade;
    game = EntTreeFindType(EntGetRoot(this), "MtGame");
    static const char16_t* const kLabels[5] = {u"Sandbox", u"Career", u"Options", u"Help", u"Quit"};
    for (int i = 0; i < 5; ++i)
        MenuKitTextButtonLarge(i, kLabels[i], int(kOptionsMainButtonX[i]),
                               int(kOptionsMainButtonY[i]), this);
    // Keyboard neighbours of the five buttons; from Sandbox (0), Down reaches Options (2), which
    // the keyboard-only test relies on.
    LinkCtlNav(0, 2, 2, 1, 1);
    LinkCtlNav(1, 3, 3, 0, 0);
    LinkCtlNav(2, 0, 0, 4, 3);
    LinkCtlNav(3, 1, 1, 2, 4);
    LinkCtlNav(4, 1, 1, 3, 2);
    FocusCtl(0);
    SetName("MainMenu");
    // The menu music at the player's volume, restarted (or kept) on every visit.
    ENTBASE* root = EntGetRoot(this);
    // The volume is set before play, so the restarted music starts at the player's level.
    if (auto* g = dynamic_cast<MtGame*>(game)) MusicSetVolume(root, g->prefs.volMusic);
    MusicPlayByName(root, MenuMusicPath().c_str());
    return 1;
}

int OptionsMainDouble::OnMessage(const SlEvent* e) {
    // While the options page is open this menu is inactive, so its buttons get no events.
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!IsClick(e) || e->a != OPTIONS_MAIN_OPTIONS) return 1;
    // By class name, as the screens open one another: no caller, so the page is full-screen.
    MenuOpenArgs args;
    args.returnClass = "MenuMain";
    // Destroyed only after the page opened; if the open fails, the main menu stays.
    if (!MenuOpen("MenuOptionsVideo", EntGetParent(this), &args)) return 1;
    EntDestroyTree(this);
    return 0;
}

// ---- the pause menu ----

int OptionsPauseDouble::Create(EntNode* n) {
    Menu3Base::Create(n);
    ++g_optionsPauseMade;
    game = EntTreeFindType(EntGetRoot(this), "MtGame");
    // Pausing here and restoring the clock in `Destroy` keeps the clock scale at 0 for as long as
    // this menu lives, options page included.
    MtGamePause(dynamic_cast<MtGame*>(game));
    MenuKitTextButtonLarge(OPTIONS_PAUSE_OPTIONS, u"Options", 512, 385, this);
    FocusCtl(OPTIONS_PAUSE_OPTIONS);
    SetName("InGameMenu");
    return 1;
}

int OptionsPauseDouble::Destroy() {
    // The game may already be destroyed, so its clock is restored only while it is live.
    if (EntIsLive(game)) game->RestoreClockSpeed();
    return Menu3Base::Destroy();
}

int OptionsPauseDouble::OnMessage(const SlEvent* e) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!IsClick(e) || e->a != OPTIONS_PAUSE_OPTIONS) return 1;
    MenuOpenArgs args;
    args.returnClass = "MenuInGame";
    // The page keeps this menu as its caller; `ClearActive` leaves it waiting behind the page, to
    // be made active again on OK.
    args.returnMenu = this;
    if (!MenuOpen("MenuOptionsVideo", EntGetParent(this), &args)) return 1;
    ClearActive();
    return 0;
}

// Registered under the real class names, so `MenuOpen("MenuMain")` and `MenuOpen("MenuInGame")`
// build these doubles.
intptr_t OptionsMainDoubleProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc("MenuMain", TestClassNew<OptionsMainDouble>, node, message, a, b, c);
}
intptr_t OptionsPauseDoubleProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc("MenuInGame", TestClassNew<OptionsPauseDouble>, node, message, a, b, c);
}
