// The game application on the headless host with the build's generated Data/ as its program
// folder's Data/ (every entry linked but the start-up script, which registers every class and
// builds the root tree as the shipped one does), the test clock moved 33 ms a frame, and an
// observer under "Root".
#pragma once

#include "tests/harness/GameAppFixture.h"
#include "tests/venue/VenueDriver.h"

#include <optional>
#include <string>

class VenueTest : public GameAppTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the application and readies the driver.
    void StartGame();
    // Before StartGame: the window the settings open (1024 x 768 unless set).
    void WindowSize(int width, int height);
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            venue.frame();
    }
    // The debug log the application wrote so far.
    std::string Log() const { return ReadTextFile(m_program + "Debug.txt"); }

    std::optional<TestClock> m_clock;
    VenueDriver venue;
    // False: each frame is the application's update alone (the world's step with its scripts,
    // sound and input) and nothing is drawn, for the runs that check the simulation: drawing the
    // whole venue in software is most of a frame's cost.
    bool drawFrames = true;
};
