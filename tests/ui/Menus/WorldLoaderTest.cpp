// The world loader: the loading screen drawn before the world build, the new game on the third
// update, the in-game screen as soon as the world reports, and the error screen when it cannot.
#include "tests/ui/Menus/VenueMenuFixture.h"

#include "engine/EntBase.h"
#include "game/MtGame.h"
#include "tests/support/TestSupport.h"
#include "ui/MenuKit.h"
#include "ui/Menus/MenuMidwaySelector.h"
#include "ui/Menus/MenuWorldLoader.h"
#include "ui/StaticTextBox.h"
#include "world/CursorFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
class WorldLoaderTest : public VenueMenuTest {
  protected:
    // The game on venue `venue` with its script, and the loader opened outside any frame.
    MenuWorldLoader* Open(int venue) {
        // Sets the venue and copies its script name into scriptPath, at most 259 characters. The
        // name is left empty if the game has no venue.
        MtGame* game = Game();
        MtGameSetVenue(game, venue);
        std::snprintf(game->scriptPath, sizeof game->scriptPath, "%.259s",
                      game->venue ? game->venue->scriptFile : "");
        // The loader is opened directly, not inside a frame, so its frame counter is still 0 until
        // the first Frames.
        return dynamic_cast<MenuWorldLoader*>(
            MenuWorldLoaderOpen(app.GetMenus(), game->scriptPath));
    }
    // Finds the loader by name. It returns null once the loader has closed or been replaced.
    MenuWorldLoader* Loader() { return dynamic_cast<MenuWorldLoader*>(Find("WorldLoader")); }
    // The world counts as built once an entity named "First" exists anywhere under the root.
    bool WorldBuilt() { return EntTreeFindName(app.GetRoot(), "First") != nullptr; }
    // Pixels of the title's band (around (512, 178)) that are nearly white: "Loading...".
    static int TitlePixels(const std::vector<uint32_t>& pixels) {
        // Scans a 184 by 40 pixel box, x 420 to 603 and y 160 to 199. It counts pixels whose red,
        // green and blue bytes each exceed 200.
        int n = 0;
        for (int y = 160; y < 200; ++y)
            for (int x = 420; x < 604; ++x) {
                const uint32_t p = PixelAt(pixels, x, y);
                // The shifts take red from bits 16 to 23, green from bits 8 to 15 and blue from
                // bits 0 to 7.
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            }
        return n;
    }
};

} // namespace

TEST_F(WorldLoaderTest, TheDefaultVenueLoadsOnTheThirdUpdateAndTheHudReplacesTheLoader) {
    keepLog = true;
    StartVenues(MTGAME_SANDBOX);
    MtGame* game = Game();
    MenuWorldLoader* loader = Open(0);
    ASSERT_TRUE(loader);
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_HIDDEN) << "no cursor while loading";
    EXPECT_TRUE(VenueHasLabel(loader, u"Loading..."));
    EXPECT_TRUE(VenueHasLabel(loader, u"Cedar County Fairgrounds - Sandbox Mode"));
    // The cash of 5 is a marker. The new game resets it to 1000000, so it shows whether the game
    // has started yet.
    game->cash = 5;

    // On the first update the counter is 1 and only the loading screen is drawn. The world is not
    // built yet.
    Frames();
    EXPECT_EQ(loader->frameCounter, 1);
    EXPECT_FALSE(WorldBuilt());
    const std::vector<uint32_t> first = ReadPixels();
    EXPECT_GT(TitlePixels(first), 40) << "\"Loading...\" was not drawn before the world build";

    // Forty key presses and clicks while loading change nothing.
    for (int i = 0; i < 10; ++i) {
        // Ten rounds of three keys and one click make forty inputs, and the loader must ignore all
        // of them.
        for (SDL_Scancode k : {SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_DOWN}) {
            Key(k, true);
            Key(k, false);
        }
        MouseButton(true);
        MouseButton(false);
    }
    // The second update only raises the counter to 2, with no world, no HUD and no new game.
    Frames();
    EXPECT_EQ(Loader(), loader);
    EXPECT_EQ(loader->frameCounter, 2);
    EXPECT_FALSE(WorldBuilt());
    EXPECT_EQ(game->cash, 5) << "the new game started before the third update";
    EXPECT_TRUE(g_venueOpened.empty());
    EXPECT_GT(TitlePixels(ReadPixels()), 40);

    // The third update builds the world and starts the game. The HUD opens in that same frame,
    // which replaces the loader.
    Frames();
    EXPECT_FALSE(Loader()) << "the loader stayed after the world was built:\n" << LogText();
    ASSERT_EQ(OpenedCount("MenuGameRunning"), 1);
    EXPECT_EQ(g_venueOpened[0].frame, frame) << "the HUD opens in the update of the new game";
    EXPECT_EQ(game->cash, 1000000);
    EXPECT_TRUE(WorldBuilt());
    EXPECT_TRUE(EntTreeFindName(app.GetRoot(), "GameGrid"));
    EXPECT_TRUE(EntTreeFindName(app.GetRoot(), "ViewportMain"));

    // A late or repeated event finds no loader: never a second HUD.
    app.GetRoot()->GameEventPre(WORLD_LOADED_EVENT, 0);
    // The event posted after the loader has gone must not open a second HUD over the next three
    // frames.
    Frames(3);
    EXPECT_EQ(OpenedCount("MenuGameRunning"), 1);
}

TEST_F(WorldLoaderTest, AScriptThatWaitsOpensTheHudOnTheUpdateAfterItsEvent) {
    // The script loads the world and waits ten frames. Then it reports the world loaded twice.
    const std::string script = WriteTestScript(
        "Wait.lua", "Game.LoadEntitiesIni('Venues\\\\Default\\\\World.ini')\n"
                    "for i = 1, 10 do Script.WaitFrame(1) end\n"
                    "Entity.GameEventPre(Game.GetRootEntity(), GE_WORLDLOADED, NULLENT)\n"
                    "Entity.GameEventPre(Game.GetRootEntity(), GE_WORLDLOADED, NULLENT)\n");
    WriteVenueScripts({script});
    StartVenues(MTGAME_SANDBOX);
    MenuWorldLoader* loader = Open(0);
    ASSERT_TRUE(loader);
    // The timeout is raised so the ten-frame wait does not count as a failure.
    loader->loadTimeout = 5.0f;
    // These three frames reach the third update, where the script starts.
    Frames(3);
    int opened = 0;
    // Frames are run one at a time, up to fifteen, until the HUD opens.
    for (int i = 0; i < 15 && !Opened("MenuGameRunning"); ++i) {
        // Once the loader has heard the event, its next update opens the HUD.
        const bool heard = Loader() && Loader()->worldLoaded;
        Frames();
        if (heard) {
            EXPECT_TRUE(Opened("MenuGameRunning"));
        }
        // After the loop, `opened` holds the number of frames it ran.
        opened = i + 1;
    }
    EXPECT_EQ(OpenedCount("MenuGameRunning"), 1) << "two events, one HUD";
    // The HUD may not open before the script's ten waits, and may open at most two frames after
    // them.
    EXPECT_GE(opened, 10) << "the HUD opened before the script's event";
    EXPECT_LE(opened, 12);
    EXPECT_FALSE(Loader());
}

TEST_F(WorldLoaderTest, TheScriptNameIsCutToItsBuffer) {
    WriteVenues(1);
    StartVenues(MTGAME_SANDBOX);
    MenuWorldLoader* loader = Open(0);
    ASSERT_TRUE(loader);
    EXPECT_STREQ(loader->scriptFileName, "Venues\\Default\\World.lua");
    // The 300-character name is longer than the buffer. Both the generic setter and
    // SetScriptFileName cut it to 263 characters.
    const std::string longName(300, 'x');
    EXPECT_TRUE(loader->SetString("scriptFileName", longName.c_str()));
    EXPECT_EQ(std::strlen(loader->scriptFileName), 263u);
    loader->SetScriptFileName(longName.c_str());
    EXPECT_EQ(std::strlen(loader->scriptFileName), 263u);
    // SetBool and SetFloat return true for the declared variables, and loadTimeout takes the new
    // value.
    EXPECT_TRUE(loader->SetBool("worldLoaded", 1)) << "the script variable is declared";
    EXPECT_TRUE(loader->SetFloat("loadTimeout", 2.0f));
    EXPECT_EQ(loader->loadTimeout, 2.0f);
}

// Each way a world can fail to come reaches the error screen, whose Back clears the scene and
// returns to the selector, from which the default venue then loads.
class WorldLoaderFaultTest : public WorldLoaderTest,
                             public testing::WithParamInterface<const char*> {};

TEST_P(WorldLoaderFaultTest, TheErrorScreenLeadsBackToTheSelector) {
    keepLog = true;
    const std::string kind = GetParam();
    std::string script;
    // Each kind gives the first venue its own broken script. For "empty", no branch matches and
    // the script name stays empty.
    if (kind == "missing") script = "LoaderTests\\Missing.lua";
    if (kind == "syntax") script = WriteTestScript("Syntax.lua", "this is not lua (\n");
    if (kind == "error")
        script =
            WriteTestScript("Error.lua", "Game.LoadEntitiesIni('Venues\\\\Default\\\\World.ini')\n"
                                         "error('the world fell over')\n");
    if (kind == "silent") script = WriteTestScript("Silent.lua", "local nothing = 1\n");
    // Our venue script over a world file that is missing: its own check stops it before it
    // reports a loaded world.
    // A modder's copy of the default world whose list misspells the placement grid's class:
    // the world reports itself loaded without it.
    std::string misspeltLine;
    // Both kinds copy the shipped World.lua with its ini path pointed at LoaderTests\World.ini.
    // For "noworld" that file is never written.
    if (kind == "noworld" || kind == "misspelt") {
        std::string world = ReadTextFile(m_program + "Data/Venues/Default/World.lua");
        const std::string file = "\"Venues\\\\Default\\\\World.ini\"";
        ASSERT_NE(world.find(file), std::string::npos) << world;
        world.replace(world.find(file), file.size(), "\"LoaderTests\\\\World.ini\"");
        script = WriteTestScript("NoWorld.lua", world);
    }
    if (kind == "misspelt") {
        std::string list = ReadTextFile(m_program + "Data/Venues/Default/World.ini");
        const std::string grid = "\nGameGrid GameGrid World\n";
        const size_t at = list.find(grid);
        ASSERT_NE(at, std::string::npos) << list;
        // Misspelling the class turns GameGrid into an entity that cannot be made, so the world
        // loads without a placement grid.
        list.replace(at, grid.size(), "\nGameGrid GameGird World\n");
        const long line = std::count(list.begin(), list.begin() + long(at) + 1, '\n') + 1;
        // WriteTestScript returns the file's path, which the expected log message begins with.
        misspeltLine = WriteTestScript("World.ini", list) + " line " + std::to_string(line) +
                       ": entity GameGrid is of class GameGird, which cannot be made; skipped\n";
    }
    // The second venue gets the default world, which is loaded after Back to show that recovery
    // works.
    WriteVenueScripts({script, "Venues\\Default\\World.lua"});
    StartVenues(MTGAME_SANDBOX);
    MenuWorldLoader* loader = Open(0);
    ASSERT_TRUE(loader);
    // A script that never reports fails only when its one-second timeout runs out.
    if (kind == "silent") loader->SetFloat("loadTimeout", 1.0f);

    Frames(3);
    // After 52 frames the silent script must not have failed yet. It must fail on the very next
    // frame.
    if (kind == "silent") {
        EXPECT_FALSE(loader->failed) << "gave up before the timeout";
        Frames(49);
        EXPECT_FALSE(loader->failed) << "gave up before the timeout";
        Frames(1);
    }
    ASSERT_EQ(Loader(), loader);
    // Every kind leaves the loader open in its failed state rather than closing it.
    EXPECT_TRUE(loader->failed) << kind;
    EXPECT_FALSE(Opened("MenuGameRunning"));
    EXPECT_NE(LogText().find("MenuWorldLoader: world not loaded ("), std::string::npos);
    if (kind == "noworld") {
        EXPECT_NE(LogText().find("EntLoadEntitiesIni: " + m_program +
                                 "Data/LoaderTests\\World.ini is missing or cannot be read"),
                  std::string::npos)
            << LogText();
    }
    if (kind == "misspelt") {
        EXPECT_EQ(
            CountOccurrences(LogText(), "EntIniLoader: " + m_program + "Data/" + misspeltLine), 1)
            << LogText();
        EXPECT_NE(LogText().find("world not loaded (the world has no placement grid (class "
                                 "GameGrid))"),
                  std::string::npos)
            << LogText();
        ASSERT_TRUE(loader->textBox);
        EXPECT_NE(std::u16string(loader->textBox->Shown().text).find(u"no placement grid"),
                  std::u16string::npos)
            << "the screen does not say what the world lacks";
    }
    EXPECT_TRUE(VenueHasLabel(loader, u"Loading failed"));
    ASSERT_TRUE(loader->textBox);
    const std::u16string text = loader->textBox->Shown().text;
    // rfind with a start position of 0 only matches at the start, so this checks that the text
    // begins with the phrase.
    EXPECT_EQ(text.rfind(u"The venue's world could not be built: ", 0), 0u) << kind;
    EXPECT_NE(text.find(u"\nSee Debug.txt for more."), std::u16string::npos) << "the log is kept";
    // The failure screen shows the pointer again, which the loading screen hid.
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_POINTER);
    Ctl3Base* back = loader->FindCtl(WORLD_LOADER_BACK);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Ctl3IsFocused(back));
    EXPECT_EQ(back->pos.x, 180.0f);
    EXPECT_EQ(back->pos.y, 636.0f);
    // A world that reports after the loader gave up opens nothing.
    app.GetRoot()->GameEventPre(WORLD_LOADED_EVENT, 0);
    // The loader has given up, so this late event must open nothing.
    Frames();
    EXPECT_FALSE(Opened("MenuGameRunning"));

    TapKey(SDL_SCANCODE_ESCAPE);
    // Back removes the loader and every child of the world and viewport nodes. It then opens the
    // selector.
    EXPECT_FALSE(Loader());
    EXPECT_EQ(LiveChildren(app.GetWorld()), 0) << "Back left the broken world behind";
    EXPECT_EQ(LiveChildren(app.GetViewports()), 0);
    auto* sel = dynamic_cast<MenuMidwaySelector*>(Find("MidwaySelector"));
    ASSERT_TRUE(sel);
    EXPECT_STREQ(sel->returnTo, "MenuMain");

    // Down moves the selector to the second venue, which holds the default world. Enter opens its
    // set-up, and the next Enter, on Start, opens the loader.
    TapKey(SDL_SCANCODE_DOWN);
    TapKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Find("MenuVenueSetup"));
    TapKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Loader());
    Frames(3);
    EXPECT_TRUE(Opened("MenuGameRunning")) << "the default venue did not load after a failure";
    EXPECT_TRUE(WorldBuilt());
}

// With the default settings no log is written: the screen gives its reason itself.
TEST_F(WorldLoaderTest, WithoutALogTheErrorScreenSaysWhy) {
    // The first venue's script does not exist, so the loader fails with no log to point to.
    WriteVenueScripts({"LoaderTests\\Missing.lua", "Venues\\Default\\World.lua"});
    StartVenues(MTGAME_SANDBOX);
    MenuWorldLoader* loader = Open(0);
    ASSERT_TRUE(loader);
    Frames(3);
    ASSERT_TRUE(loader->failed);
    ASSERT_TRUE(loader->textBox);
    // Without a log, the text gives the cause and leaves out the pointer to Debug.txt.
    EXPECT_EQ(std::u16string(loader->textBox->Shown().text),
              u"The venue's world could not be built: the venue script did not run.");
}

// Runs the fault test once for each way the world can fail to load.
INSTANTIATE_TEST_SUITE_P(Ways, WorldLoaderFaultTest,
                         testing::Values("missing", "syntax", "error", "silent", "empty", "noworld",
                                         "misspelt"));
