/*
 * Links every entry of the build's data folder into the test program's Data/ folder, writes the
 * test's own start-up script and settings, and gives the driver a frame step that first advances
 * the test clock. StartGame must run after SetUp, because it reads the root and builds the
 * observer only once the application has started.
 */
#include "tests/venue/VenueFixture.h"

#include "engine/DebugLog.h"

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <string>

void VenueTest::SetUp() {
    GameAppTest::SetUp();
    if (HasFatalFailure()) return;
    DIR* dir = opendir(FAIRLARK_BUILD_DATA_DIR);
    ASSERT_NE(dir, nullptr);
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        // Startup.lua is skipped because WriteStartup writes the test's own copy, and "." and ".."
        // would link the folder to itself or to its parent.
        if (name == "." || name == ".." || name == "Startup.lua" || name == "Fonts") continue;
        ASSERT_EQ(
            symlink((FAIRLARK_BUILD_DATA_DIR + name).c_str(), (m_program + "Data/" + name).c_str()),
            0)
            << name;
    }
    closedir(dir);
    WriteStartup(std::string(kRegisterAll) + "Game.CreateEntityTree()\n");
    m_clock.emplace();
    WindowSize(1024, 768);
    // The clock moves 33 ms before the update or frame runs, so each step sees the new time.
    venue.frame = [this] {
        m_clock->AdvanceMs(33);
        if (drawFrames)
            Frame();
        else
            app.Update();
    };
}

void VenueTest::TearDown() {
    GameAppTest::TearDown();
    // The clock is reset only after the base teardown, so it is still there while the application
    // shuts down.
    m_clock.reset();
}

void VenueTest::WindowSize(int width, int height) {
    // The run log beside the program, as a player's debug setting writes it.
    WriteConfig("[Xq Config]\nrunHwConfig=0\nwindowed=1\nwinWidth=" + std::to_string(width) +
                "\nwinHeight=" + std::to_string(height) + "\nlockableBackbuffer=1\ndebug=1\n");
}

void VenueTest::StartGame() {
    Start();
    venue.root = app.GetRoot();
    ASSERT_NE(venue.root, nullptr);
    venue.observer = VenueObserverMake(venue.root);
    ASSERT_NE(venue.observer, nullptr);
}
