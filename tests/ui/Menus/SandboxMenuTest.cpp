// The sandbox menu: its screen, and New, Load and Escape.
#include "tests/ui/Menus/VenueMenuFixture.h"

#include "I3d/Font.h"
#include "game/MtGame.h"
#include "ui/Menus/MenuMidwaySelector.h"
#include "ui/Menus/MenuSandbox.h"
#include "world/CursorFrame.h"
#include "world/EntMusic.h"

#include <cstring>

TEST_F(VenueMenuTest, TheSandboxMenuOpensTheSelectorTheSavesOrTheMainMenu) {
    StartVenues(MTGAME_SANDBOX);
    // Hidden first, so the check below shows that the menu itself set the pointer frame.
    g_cursorFrameIndex = CURSOR_FRAME_HIDDEN;
    auto* music = dynamic_cast<EntMusic*>(EntTreeFindName(app.GetRoot(), "Music"));
    ASSERT_TRUE(music) << "the root tree has no music entity";
    ASSERT_TRUE(MenuSandboxOpen(app.GetMenus()));
    Frames();
    Menu3Base* sandbox = Find("MenuSandbox");
    ASSERT_TRUE(sandbox);
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_POINTER) << "the sandbox menu shows the pointer";
    EXPECT_EQ(music->playing, "Music\\MenuLoop.ogg") << "the menu music is not playing";
    EXPECT_TRUE(VenueHasLabel(sandbox, u"SANDBOX"));
    EXPECT_EQ(VenueLabel(sandbox->FindCtl(SANDBOX_NEW)), u"New");
    EXPECT_EQ(VenueLabel(sandbox->FindCtl(SANDBOX_LOAD)), u"Load");
    for (int32_t id : {SANDBOX_NEW, SANDBOX_LOAD})
        EXPECT_EQ(sandbox->FindCtl(id)->font, FontFind("CourierNew9o")) << "the kit's text button";
    ASSERT_TRUE(sandbox->FindCtl(SANDBOX_BACK));
    // Focus starts on New, which is why the Enter below acts on New.
    EXPECT_TRUE(Ctl3IsFocused(sandbox->FindCtl(SANDBOX_NEW)));

    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Find("MenuSandbox"));
    auto* sel = dynamic_cast<MenuMidwaySelector*>(Find("MidwaySelector"));
    ASSERT_TRUE(sel) << "Enter on New did not open the venue selector";
    // The selector keeps the sandbox menu's name, and its Back reopens that menu, as the Escape
    // below checks.
    EXPECT_STREQ(sel->returnTo, "MenuSandbox");

    // The selector's Back comes back here; Load opens the saves.
    TapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Find("MenuSandbox"));
    ClickOn(Ctl("MenuSandbox", SANDBOX_LOAD));
    EXPECT_FALSE(Find("MenuSandbox"));
    EXPECT_TRUE(Opened("MenuLoadSandbox"));

    // The load list is destroyed directly, and the sandbox menu is opened afresh, to test Escape
    // on a new menu.
    EntDestroyTree(Find("MenuLoadSandbox"));
    ASSERT_TRUE(MenuSandboxOpen(app.GetMenus()));
    Frames();
    TapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Find("MenuSandbox"));
    EXPECT_TRUE(Find("MainMenu")) << "Escape pressed Back, which opens the main menu";
}

TEST_F(VenueMenuTest, UpAndDownReachEveryChoiceOfTheSandboxMenu) {
    StartVenues(MTGAME_SANDBOX);
    ASSERT_TRUE(MenuSandboxOpen(app.GetMenus()));
    Frames();
    // The control is looked up again on each call, so each check sees the menu as it is now.
    const auto focused = [this](int32_t id) { return Ctl3IsFocused(Ctl("MenuSandbox", id)); };
    ASSERT_TRUE(focused(SANDBOX_NEW));
    TapKey(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(focused(SANDBOX_LOAD)) << "Down stayed on New";
    TapKey(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(focused(SANDBOX_BACK));
    TapKey(SDL_SCANCODE_DOWN);
    // Three Downs go from New through Load and Back and then back to New.
    EXPECT_TRUE(focused(SANDBOX_NEW)) << "the choices are a ring";
    // Up walks the ring the other way: from New to Back, then to Load.
    TapKey(SDL_SCANCODE_UP);
    EXPECT_TRUE(focused(SANDBOX_BACK));
    TapKey(SDL_SCANCODE_UP);
    EXPECT_TRUE(focused(SANDBOX_LOAD));
    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Opened("MenuLoadSandbox")) << "Enter on Load did not open the saves";
}
