// The main menu's screen and choices.
#include "ui/Menus/MenuMain.h"

#include "engine/DebugLog.h"
#include "engine/Input/SlInput.h"
#include "engine/WorldClass.h"
#include "game/MtGame.h"
#include "ui/AnimGraphic.h"
#include "ui/Ctl3SlideShow.h"
#include "ui/GraphicButton.h"
#include "ui/MenuKit.h"
#include "ui/MenuKitMake.h"
#include "ui/Menus/MenuFrontEnd.h"
#include "ui/Menus/MenuHelp.h"
#include "world/CursorFrame.h"

#include <cstdio>

namespace {
// One row of the table Create turns into buttons: the control id the click arrives with, the
// control's name, its texture and its top-left position.
struct MainButton {
    int32_t id;
    const char* name;
    const char* image;
    float x, y;
};
// Each image holds three 150 x 48 frames; positions are the top-left corners.
constexpr MainButton kButtons[] = {
    {MAIN_SANDBOX, "Sandbox", "Menu\\MainMenu\\button_sandbox.dds", 334.0f, 368.0f},
    {MAIN_CAREER, "Career", "Menu\\MainMenu\\button_careermode.dds", 522.0f, 368.0f},
    {MAIN_OPTIONS, "Options", "Menu\\MainMenu\\button_options.dds", 300.0f, 423.0f},
    {MAIN_HELP, "Help", "Menu\\MainMenu\\button_help.dds", 470.0f, 423.0f},
    {MAIN_QUIT, "Quit", "Menu\\MainMenu\\button_quit.dds", 630.0f, 423.0f},
    {MAIN_CREDITS, "Credits", "Menu\\MainMenu\\button_credits.dds", 420.0f, 535.0f},
};
// The source rectangle picks the first frame of each button image: 0 to 149 across and 0 to 47
// down span the 150 x 48 frame.
constexpr int32_t kCellRight = 149, kCellBottom = 47;

// Registers MenuMain by name with WorldMake<MenuMain> as its maker; EcMenuMainProc hands every
// message to it, and MenuOpen("MenuMain") creates it by this name.
const WorldClassDef kClass = {"MenuMain", nullptr, WorldMake<MenuMain>, nullptr};
} // namespace

// Builds the screen in order: slide show, background, the six buttons, the animated logo; then the
// arrow-key links, the front-end finish, the pointer cursor and the music.
int MenuMain::Create(EntNode* node) {
    static const char* const kNames[] = {"C_SANDBOX", "C_CAREER", "C_OPTIONS",
                                         "C_HELP",    "C_QUIT",   "C_CREDITS"};
    MenuCreateConcrete(this, node, MenuNames{kNames, 6, true}, "Menu\\MainMenu\\MenuMain.lua");
    alpha = 1.0f;

    // Centred at 512, 384 and 1024 x 768 wide, it fills the screen; the uv takes the texture's top
    // three quarters, each slide fading for 1 second and holding for 5.
    if (auto* show = MenuKitMake<Ctl3SlideShow>("Ctl3Slideshow", this, -1, 512.0f, 384.0f, nullptr,
                                                "SlideShow")) {
        show->horizAlign = 1;
        show->width = 1024.0f;
        show->height = 768.0f;
        show->uv = {0.0f, 0.0f, 1.0f, 0.75f};
        std::snprintf(show->textureName, sizeof show->textureName, "%s", "Menu\\Slides\\SlideShow");
        show->fadeTime = 1.0f;
        show->holdTime = 5.0f;
        show->Start();
    }
    MenuKitBackground("Menu\\Common\\ZobMainMenu.dds", this);
    for (const MainButton& b : kButtons) {
        auto* button =
            MenuKitMake<GraphicButton>("GraphicButton", this, b.id, b.x, b.y, nullptr, b.name);
        // A button that cannot be made is skipped; the others are still made.
        if (!button) continue;
        std::snprintf(button->image.textureName, sizeof button->image.textureName, "%s", b.image);
        button->image.left = 0;
        button->image.top = 0;
        button->image.right = kCellRight;
        button->image.bottom = kCellBottom;
        button->Start();
    }
    if (auto* logo =
            MenuKitMake<AnimGraphic>("AnimGraphic", this, -1, 271.0f, 72.0f, nullptr, "Logo")) {
        std::snprintf(logo->image.textureName, sizeof logo->image.textureName, "%s",
                      "Menu\\Common\\ZobLogoAnim.dds");
        // Two 482 x 271 frames played at the rate of 10.
        logo->frames = 2;
        logo->image.left = 0;
        logo->image.top = 0;
        logo->image.right = 482;
        logo->image.bottom = 271;
        logo->rate = 10.0f;
        logo->Start();
    }
    // Credits, on the row below the others, is in the links too: up from the top row and down
    // from the middle one reach it, so every button is open to the arrow keys.
    LinkCtlNav(MAIN_SANDBOX, MAIN_CREDITS, MAIN_OPTIONS, MAIN_CAREER, MAIN_CAREER);
    // Each link reads id, then up, down, left, right: Career's up goes to Credits, its left and
    // right both to Sandbox, the only other button on its row.
    LinkCtlNav(MAIN_CAREER, MAIN_CREDITS, MAIN_HELP, MAIN_SANDBOX, MAIN_SANDBOX);
    LinkCtlNav(MAIN_OPTIONS, MAIN_SANDBOX, MAIN_CREDITS, MAIN_QUIT, MAIN_HELP);
    LinkCtlNav(MAIN_HELP, MAIN_CAREER, MAIN_CREDITS, MAIN_OPTIONS, MAIN_QUIT);
    LinkCtlNav(MAIN_QUIT, MAIN_CAREER, MAIN_CREDITS, MAIN_HELP, MAIN_OPTIONS);
    LinkCtlNav(MAIN_CREDITS, MAIN_HELP, MAIN_SANDBOX, MAIN_OPTIONS, MAIN_QUIT);
    MenuFrontEndFinish(this, MAIN_SANDBOX, "MainMenu", "MenuMain");
    g_cursorFrameIndex = CURSOR_FRAME_POINTER;
    MenuFrontEndMusic(this, "MenuMain", true);
    return 1;
}

// Returns 0 only once this menu is destroyed, and 1 while it stays; on a failed open it stays and
// logs once, since m_reported is never cleared. Sandbox, for example, arrives as
// OpenMode("MenuSandbox", MTGAME_SANDBOX).
int MenuMain::OpenMode(const char* className, int32_t mode) {
    Menu3Base* next = MenuOpen(className, EntGetParent(this), nullptr);
    if (!next) {
        if (!m_reported) DbgPrintf(DBG_GENERAL, "MenuMain: cannot open %s\n", className);
        m_reported = true;
        return 1;
    }
    // The mode is written only after the next menu was made, so a failed open leaves it as it was.
    if (MtGame* game = MenuFrontEndGame(this, "MenuMain", "the game mode")) game->mode = mode;
    EntDestroyTree(this);
    return 0;
}

int MenuMain::OnMessage(const SlEvent* event) {
    if (!active) return 0;
    if (!event) return 1;
    // The back key presses and releases Quit, which then asks for confirmation.
    if (event->type == SL_MENUBACK || event->type == SL_MENUBACK + 1)
        return ForwardToCtl(event, MAIN_QUIT) ? 0 : 1;
    // Anything but a control click goes on with 1.
    if (event->type != CTL3_EVENT || event->b != CTL3_CLICK) return 1;
    // Taken before any branch destroys this menu, since the new screen is created under the same
    // parent.
    ENTBASE* parent = EntGetParent(this);
    switch (event->a) {
        case MAIN_SANDBOX: return OpenMode("MenuSandbox", MTGAME_SANDBOX);
        case MAIN_CAREER: return OpenMode("MenuCareer", MTGAME_CAREER);
        // Options opens the video page and, like the mode screens, destroys this menu only once it
        // exists; a failure takes the same log-once path.
        case MAIN_OPTIONS: {
            // No caller: the page draws its full-screen background and returns by class name.
            MenuOpenArgs args;
            args.returnClass = "MenuMain";
            if (!MenuOpen("MenuOptionsVideo", parent, &args)) {
                if (!m_reported) DbgPrintf(DBG_GENERAL, "MenuMain: cannot open MenuOptionsVideo\n");
                m_reported = true;
                return 1;
            }
            EntDestroyTree(this);
            return 0;
        }
        case MAIN_HELP:
            if (!MenuHelpOpen(parent, nullptr)) return 1;
            EntDestroyTree(this);
            return 0;
        // Quit and Credits share the m_reported flag with the other opens, so after any failed
        // open no later failure is logged; a switch that succeeds returns 0, one that fails keeps
        // the menu with 1.
        case MAIN_QUIT:
            return MenuFrontEndSwitch(this, "MenuMain", "MenuConfirmExit", &m_reported) ? 0 : 1;
        case MAIN_CREDITS:
            return MenuFrontEndSwitch(this, "MenuMain", "MenuCredits", &m_reported) ? 0 : 1;
        default: return 1;
    }
}

Menu3Base* MenuMainOpen(ENTBASE* parent) {
    return MenuOpen("MenuMain", parent, nullptr);
}

// The entity procedure every MenuMain node's messages go through.
intptr_t EcMenuMainProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
