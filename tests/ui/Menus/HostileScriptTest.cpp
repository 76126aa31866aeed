// Hostile menu scripts on the running game: a main menu whose script makes its own menu again,
// destroys its menu from Create, destroys what the game stands on or makes entities by the
// hundred thousand ends in its error box, and the main menu still answers.
#include "tests/ui/Menus/FrontEndStandIns.h"

#include "engine/EntTree.h"
#include "engine/Script/ScriptMgr.h"
#include "tests/support/TestSupport.h"

#include <lua.hpp>

#include <cstdio>

#include <string>

namespace {
class HostileScriptTest : public FrontEndTest {
  protected:
    // Starts the game with the main menu's script calling `body` in Create; its error boxes.
    std::string StartMainWith(const std::string& body) {
        ShadowDataFile("Menu/MainMenu/MenuMain.lua", "function Create (menu)\n" + body + "\nend\n");
        ::testing::internal::CaptureStderr();
        StartWith("MenuMain");
        StepSixtieth(3);
        return ::testing::internal::GetCapturedStderr();
    }
    // The game goes on: Enter on the main menu opens the sandbox screen.
    void ExpectTheMainMenuAnswers() {
        ASSERT_TRUE(FindClass("MenuMain")) << "the main menu is gone";
        Press(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(FindClass("MenuSandbox")) << "the main menu took no input after the script";
        StepSixtieth(3);
    }
};

TEST_F(HostileScriptTest, AMenuScriptThatMakesItsOwnMenuAgainStopsAtTheNestingLimit) {
    const std::string err = StartMainWith("Entity.Create (\"MenuMain\", menu)");
    EXPECT_EQ(CountOccurrences(err, "[LuaScript Runtime Error]"), 1) << err;
    EXPECT_NE(err.find("script runs are nested already"), std::string::npos) << err;
    ExpectTheMainMenuAnswers();
}

// The everyday generator with its end forgotten: neither side runs long between its switches,
// yet the budget counts them all and the script ends in its error box, not a frozen game.
TEST_F(HostileScriptTest, AGeneratorWithoutEndStopsAtTheBudget) {
    constexpr long long kBudget = 30000000;
    ScriptMgrSetBudget(kBudget);
    const std::string err = StartMainWith(
        "n = 0\n"
        "for v in coroutine.wrap(function() while true do n = n + 1 coroutine.yield(1) end end)"
        " do end");
    ScriptMgrSetBudget(300000000);
    // The menu's script is stopped, and the start-up script that made the menu and waited for
    // it is past the same budget: its run stops as well.
    // Where the budget runs out, in the generator's thread or the loop's, decides whether the
    // message carries the script's line: the CPU timer starts the count at no fixed instruction.
    EXPECT_NE(err.find("script stopped: more than 30 million instructions without waiting"),
              std::string::npos)
        << err;
    EXPECT_LE(CountOccurrences(err, "[LuaScript Runtime Error]"), 2) << err;
    lua_State* L = ScriptMgrGet()->L;
    lua_getglobal(L, "n");
    const double turns = lua_tonumber(L, -1);
    lua_pop(L, 1);
    // A turn is some ten instructions, of which the budget counts at least half; the CPU timer
    // lets a run go uncounted for its first 50 to 100 ms.
    EXPECT_GT(turns, kBudget / 20.0);
    std::printf("generator: %.0f turns before the stop\n", turns);
    ExpectTheMainMenuAnswers();
}

class EndInCreateTest : public HostileScriptTest,
                        public ::testing::WithParamInterface<const char*> {};

// Either freed the menu while its Create went on.
TEST_P(EndInCreateTest, AMenuScriptThatEndsItsMenuInCreateIsRefused) {
    const std::string function = GetParam();
    const std::string err =
        StartMainWith(function + " (menu)\nSystem.OutputDebugString (\"went on\\n\")");
    EXPECT_EQ(CountOccurrences(err, "[LuaScript Runtime Error]"), 1) << err;
    EXPECT_NE(err.find(function + ": MenuMain is still being made"), std::string::npos) << err;
    EXPECT_EQ(LogText().find("went on"), std::string::npos) << "the refusal did not stop it";
    ExpectTheMainMenuAnswers();
}

INSTANTIATE_TEST_SUITE_P(DestroyShutdown, EndInCreateTest,
                         ::testing::Values("Entity.Destroy", "Entity.Shutdown"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 7);
                         });

class KeptEntityTest : public HostileScriptTest,
                       public ::testing::WithParamInterface<const char*> {};

// The root freezes the game when it goes; the world and the menus hold what every screen needs.
TEST_P(KeptEntityTest, AScriptCannotDestroyIt) {
    const std::string err =
        StartMainWith(std::string("Entity.Destroy (Game.") + GetParam() + " ())");
    EXPECT_EQ(CountOccurrences(err, "[LuaScript Runtime Error]"), 1) << err;
    EXPECT_NE(err.find("cannot be destroyed by a script"), std::string::npos) << err;
    EXPECT_TRUE(EntIsLive(app.GetRoot()) && EntIsLive(app.GetWorld()) && EntIsLive(app.GetMenus()));
    ExpectTheMainMenuAnswers();
}

INSTANTIATE_TEST_SUITE_P(RootWorldMenus, KeptEntityTest,
                         ::testing::Values("GetRootEntity", "GetWorldEntity", "GetMenuEntity"));

// Made without waiting, under the menu: the menu's closing looked at every pair of them and the
// game hung for minutes once the player left the menu.
TEST_F(HostileScriptTest, AScriptThatMakesAHundredThousandEntitiesStopsAtTheCap) {
    const std::string err =
        StartMainWith("for i = 1, 100000 do Entity.Create (\"TextButton\", menu) end");
    EXPECT_EQ(CountOccurrences(err, "[LuaScript Runtime Error]"), 1) << err;
    EXPECT_NE(err.find("scripts have made 5000 entities that still exist"), std::string::npos)
        << err;
    EXPECT_LE(EntTreeCount(FindClass("MenuMain")), SCRIPT_ENTITIES_MAX + 50) << "past the cap";
    ExpectTheMainMenuAnswers();
    // The cap counts the entities that still exist: those went with the menu.
    const std::string later = m_dir / "Later.lua";
    WriteTextFile(later, "made = Entity.Create (\"EntNull\", Game.GetWorldEntity ())\n");
    LuaScriptNew()->RunFile(later.c_str());
    EXPECT_EQ(GlobalType("made"), LUA_TUSERDATA) << "a script could make nothing after the menu";
}
} // namespace
