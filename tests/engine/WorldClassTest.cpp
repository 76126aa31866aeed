// The classes' shared procedure: the class data folder kept from registration, and the class's
// own set-up, reset and shut-down after the shared work, through the registry as the game
// registers its classes.
#include "engine/WorldClass.h"
#include "engine/EntBase.h"
#include "engine/EntIniLoader.h"
#include "engine/System.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// s_folder receives the data folder found at registration. s_heard records, in order, every hook
// that runs.
DataDir s_folder;
std::vector<std::string> s_heard;

// Besides the class name, the hooked fields are the registration hook, the folder to fill, the
// reset hook and the unregistration hook.
const WorldClassDef kHooked = {
    "Hooked", nullptr, nullptr, [] { s_heard.push_back("registered"); }, &s_folder,
    // The source files are gone before the class's own reset runs.
    [] { s_heard.push_back(EntSourceFileFind("Venue.ini") ? "reset, files kept" : "reset"); },
    [] { s_heard.push_back("unregistered"); }};
const WorldClassDef kPlain = {"Plain", nullptr, nullptr, nullptr};

// The optional path is passed as the message's second argument, cast to an integer.
intptr_t Send(const WorldClassDef& def, int message, const char* b = nullptr) {
    return WorldClassProc(def, nullptr, message, 0, reinterpret_cast<intptr_t>(b), 0);
}

TEST(WorldClass, RegistrationKeepsTheFolderOfTheFileTheClassCameFrom) {
    s_heard.clear();
    // Given a file, the folder is that file's directory, with its trailing slash kept.
    EXPECT_EQ(Send(kHooked, ENT_CLASS_MSG_BUILD_DB, "/games/fair/Data/Rides/Startup.lua"), 0);
    EXPECT_EQ(s_folder.path, "/games/fair/Data/Rides/");
    TempDir program;
    {
        // With no file, the folder is the program folder followed by Data/.
        ProgramFolderScope scope(program.Path());
        Send(kHooked, ENT_CLASS_MSG_BUILD_DB);
        EXPECT_EQ(s_folder.path, std::string(SysProgramFolder()) + "Data/")
            << "registered with no file: the program's data folder";
    }
    EXPECT_EQ(s_heard, (std::vector<std::string>{"registered", "registered"}));
}

TEST(WorldClass, ResetAndShutDownReachTheClassAfterTheSharedWork) {
    s_heard.clear();
    ASSERT_NE(EntSourceFileIntern("Venue.ini"), nullptr);
    // Reset returns 1 and unregistration returns 0. The reset hook hears "reset" because Venue.ini
    // was already cleared when it ran.
    EXPECT_EQ(Send(kHooked, ENT_CLASS_MSG_RESET), 1);
    EXPECT_EQ(Send(kHooked, ENT_CLASS_MSG_UNREGISTER), 0);
    EXPECT_EQ(s_heard, (std::vector<std::string>{"reset", "unregistered"}));
    // A class without hooks still empties the table and answers both.
    ASSERT_NE(EntSourceFileIntern("Venue.ini"), nullptr);
    EXPECT_EQ(Send(kPlain, ENT_CLASS_MSG_RESET), 1);
    EXPECT_EQ(EntSourceFileFind("Venue.ini"), nullptr);
    EXPECT_EQ(Send(kPlain, ENT_CLASS_MSG_UNREGISTER), 0);
}

struct Counted {};
void SetUpCounted() {
    s_heard.push_back("set up in " + std::string(s_folder.path));
}
// The registration hook is WorldRegistered with SetUpCounted, so the set-up runs through it and
// reads s_folder. The last hook records the release.
const WorldClassDef kCounted = {"Counted",
                                nullptr,
                                WorldMake<ENTBASE>,
                                WorldRegistered<Counted, SetUpCounted>,
                                &s_folder,
                                nullptr,
                                [] { s_heard.push_back("released"); }};
const WorldClassDef kBare = {"Bare", nullptr, WorldMake<ENTBASE>, nullptr};

// Turns a class definition into the procedure signature that EntCreateClass accepts, with one
// instantiation per definition.
template <const WorldClassDef& def>
intptr_t ProcOf(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(def, node, message, a, b, c);
}

TEST(WorldClass, TheRegistryRunsTheClassSetUpOnceAfterItsFolderAndItsReleaseAtShutDown) {
    // Shutting down and starting again gives an empty registry, so the Counted registration below
    // is the first.
    EntSystemShutdown();
    EntSystemInit();
    s_heard.clear();
    // The flags are cleared so that the check below shows the registration setting them to
    // ENT_CLASS_FLAGS_INITIAL.
    WorldClassFlags<Counted>::word = 0;
    const char* file = "/games/fair/Data/Rides/Startup.lua";
    ASSERT_EQ(EntCreateClass(ProcOf<kCounted>, reinterpret_cast<intptr_t>(file), 0), 0);
    EXPECT_EQ(EntCreateClass(ProcOf<kCounted>, 0, 0), -1) << "a second registration is refused";
    EXPECT_EQ(WorldClassFlags<Counted>::word, ENT_CLASS_FLAGS_INITIAL);
    // A class without hooks registers, makes its entities and shuts down as the others.
    ASSERT_EQ(EntCreateClass(ProcOf<kBare>, 0, 0), 0);
    ENTBASE* bare = EntCreateByName("Bare", nullptr);
    ASSERT_NE(bare, nullptr);
    EntDestroyTree(bare);
    // Nothing is released at reset. The one "released" entry comes from the shutdown that follows.
    EntResetClasses();
    EntSystemShutdown();
    EXPECT_EQ(s_heard, (std::vector<std::string>{"set up in /games/fair/Data/Rides/", "released"}))
        << "the set-up must see the folder it loads from, and run once per registration";
}

} // namespace
