// Frame clock and application timer, with time moved by hand.
#include "engine/FrameClock.h"
#include "engine/Timers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// A 250 ms frame under a 33 ms cap keeps its raw delta but advances scaled time by the cap alone,
// and the seconds figure is that 33 ms divided by 1000.
TEST(FrameClock, SlowFrameIsCappedAndScaled) {
    TestClock clock;
    FrameClock* fc = FrameClockNew();
    FrameClockSetCap(fc, 33);
    clock.AdvanceMs(250);
    FrameClockTick(fc);
    EXPECT_EQ(fc->deltaMs, 250u);
    EXPECT_EQ(fc->scaledDeltaMs, 33u) << "a slow frame must not advance the game past the cap";
    EXPECT_FLOAT_EQ(fc->scaledDeltaSeconds, 0.033f);

    FrameClockSetScale(fc, 2048); // double speed
    clock.AdvanceMs(10);
    FrameClockTick(fc);
    EXPECT_EQ(fc->scaledDeltaMs, 20u);
    // The two totals add different deltas: raw elapsed is 250 + 10 = 260, while scaled elapsed is
    // the capped 33 plus the doubled 20, giving 53.
    EXPECT_EQ(fc->scaledElapsedMs, 53u);
    EXPECT_EQ(fc->elapsedMs, 260u);
    EXPECT_EQ(fc->runningTicks, 2u);
    FrameClockFree(fc);
}

TEST(FrameClock, PauseGivesZeroThenSkipsOneFrame) {
    TestClock clock;
    FrameClock* fc = FrameClockNew();
    FrameClockPause(fc);
    clock.AdvanceMs(16);
    FrameClockTick(fc);
    EXPECT_EQ(fc->scaledDeltaMs, 0u);
    FrameClockResume(fc);
    clock.AdvanceMs(500);
    FrameClockTick(fc);
    EXPECT_EQ(fc->deltaMs, 0u) << "the first tick after a pause gives 0";
    EXPECT_EQ(fc->scaledDeltaMs, 0u);
    clock.AdvanceMs(20);
    FrameClockTick(fc);
    EXPECT_EQ(fc->deltaMs, 20u);
    EXPECT_EQ(fc->scaledDeltaMs, 20u);
    // Every tick counts toward ticks, three here, but only the last counts as running: the first
    // fell in the pause and the second was the zero tick right after the resume.
    EXPECT_EQ(fc->ticks, 3u);
    EXPECT_EQ(fc->runningTicks, 1u);

    FrameClockResume(fc); // unmatched: must not leave the clock unable to pause
    FrameClockPause(fc);
    clock.AdvanceMs(20);
    FrameClockTick(fc);
    // A zero delta here shows the pause took hold even though an extra resume came first.
    EXPECT_EQ(fc->deltaMs, 0u);
    FrameClockFree(fc);
}

TEST(AppTimer, CommandsFollowTheirRules) {
    TestClock clock;
    EXPECT_DOUBLE_EQ(AppTimer(APPTIMER_RESET), 0.0);
    clock.AdvanceMs(1500);
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), 1.5, 1e-9);
    EXPECT_NEAR(AppTimer(APPTIMER_ELAPSED), 1.5, 1e-9);
    clock.AdvanceMs(250);
    EXPECT_NEAR(AppTimer(APPTIMER_ELAPSED), 0.25, 1e-9);

    AppTimer(APPTIMER_STOP);
    clock.AdvanceMs(5000);
    // The timer stopped at 1.5 + 0.25 = 1.75 s, and the 5 s that passed afterwards are not added.
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), 1.75, 1e-9) << "a stopped timer stands still";
    AppTimer(APPTIMER_STEP);
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), 1.85, 1e-9) << "a step moves it by 0.1 s";
    // The test clock has moved 1.5 + 0.25 + 5 = 6.75 s, and the absolute reading is expected to be
    // 1000 s plus that span.
    EXPECT_NEAR(AppTimer(APPTIMER_ABSOLUTE), 1000.0 + 6.75, 1e-6) << "absolute reads the counter";

    AppTimer(APPTIMER_START);
    clock.AdvanceMs(1000);
    // The stepped 1.85 s plus the 1 s run since the start gives 2.85 s.
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), 2.85, 1e-9) << "the stopped span is left out";
    AppTimer(APPTIMER_START); // already running: nothing shifts
    AppTimer(APPTIMER_STEP);  // running: a step does not stop the timer
    clock.AdvanceMs(1000);
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), 3.85, 1e-9);

    // Command numbers outside the known set answer -1.
    EXPECT_DOUBLE_EQ(AppTimer(7), -1.0);
    EXPECT_DOUBLE_EQ(AppTimer(-1), -1.0);
}

// The hold flag is global, so this test leaves it cleared; an unknown command such as 3 answers 0.
TEST(AppTimer, HoldFlag) {
    EXPECT_EQ(AppTimerHold(APPTIMER_HOLD_SET), 1);
    EXPECT_EQ(AppTimerHold(APPTIMER_HOLD_ASK), 1);
    EXPECT_EQ(AppTimerHold(APPTIMER_HOLD_CLEAR), 1);
    EXPECT_EQ(AppTimerHold(APPTIMER_HOLD_ASK), 0);
    EXPECT_EQ(AppTimerHold(3), 0);
}

TEST(Timer, NowFollowsTheSourceInMilliseconds) {
    TestClock clock;
    uint32_t t0 = TimerNow();
    clock.AdvanceUs(2999);
    // 2999 µs gives 2 ms, so the millisecond reading truncates rather than rounds.
    EXPECT_EQ(TimerNow() - t0, 2u);
}
