// The game object's day on the headless harness: a whole day on the shipped data, the frame's
// order, the clock's edges, pause and speed, the end-of-day settling, and day clocks fed bad
// values.
#include "engine/FrameClock.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/Timers.h"
#include "game/Ents/AttrBase.h"
#include "game/Money.h"
#include "tests/game/Day/MtGameTestSupport.h"
#include "world/StaticObject.h"

#include <cmath>
#include <limits>

namespace {
// A career day at venue 0 with the bills bought, as the set-up screens leave it.
void PrepareCareerDay(MtGame* game) {
    // A career day starts from career.cash, so the million set here is the cash the first frame
    // charges against; the cash field is overwritten by MtGameStartDay.
    game->mode = MTGAME_CAREER;
    MtGameSetVenue(game, 0);
    game->career.cash = 1000000;
    // Only the bills are bought, so the first frame's charge must be the venue's rent plus
    // billsCost and nothing more.
    game->marketingFlags = MKT_BILLS;
}
} // namespace

TEST_F(MtGameTest, AHeadlessDayOnTheShippedDataRunsFromOpeningToClosing) {
    PrepareCareerDay(game);
    // MtGameStartDay leaves dayOver set so the clock waits; MtGameOpenGates is what clears it, as
    // the next check expects, while the cost charge stays pending until a frame runs.
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    EXPECT_FALSE(game->dayOver);
    EXPECT_TRUE(game->chargeCostsPending);

    // The pending charge is taken inside the frame's update and the flag is cleared with it, which
    // is why the cash check after the whole day still sees a single charge.
    h->Frame();
    const VenueInfo* venue = game->venueList->Get(0);
    ASSERT_NE(venue, nullptr) << "the shipped venue list is empty";
    EXPECT_EQ(game->cash, 1000000 - (venue->rent + game->gameVals.billsCost))
        << "the first frame charges the rent and the bills once";
    EXPECT_FALSE(game->chargeCostsPending);

    // A positive result from RunToDayOver means the day ended; step is how far game time moves per
    // frame, the harness's dt scaled by gameTimeScale.
    ASSERT_GT(h->RunToDayOver(), 0) << "the day never ended";
    const float step = h->options.dt * game->gameTimeScale;
    std::vector<float> hours;
    for (const SimEvent& e : h->Events())
        if (e.event == GE_HOURLY) hours.push_back(e.gameTime);
    // Twelve events: the first at 11.0 and one per game hour up to 22.0, the last whole hour
    // before the 22.5 closing time.
    ASSERT_EQ(hours.size(), 12u) << "one hourly event for each of 11:00 .. 22:00";
    for (size_t i = 0; i < hours.size(); ++i) {
        const float hour = 11.0f + (float)i;
        // The clock and the countdown round apart in float over a day: a frame either way.
        EXPECT_GE(hours[i], hour - step) << "event " << i << " came more than a frame early";
        // The extra 1e-3 on the late bound absorbs float error piled up over the day's many small
        // steps, beyond the one-frame slack.
        EXPECT_LE(hours[i], hour + step + 1e-3f) << "event " << i << " came more than a frame late";
    }
    EXPECT_EQ(Closings(), 1);
    // The day ends on the first frame whose time passes 22.5, so the stopped clock lies above it
    // by at most one step.
    EXPECT_GT(game->gameTime, 22.5f);
    EXPECT_LE(game->gameTime, 22.5f + step + 1e-5f);
    EXPECT_EQ(game->cash, 1000000 - (venue->rent + game->gameVals.billsCost))
        << "costs are charged once per request";

    // Fifty more frames after dayOver must not send a second closing event or move the clock.
    h->Frames(50);
    EXPECT_EQ(Closings(), 1) << "the stopped clock sends nothing more";
}

TEST_F(MtGameTest, TheClockWrapsOnlyPastMidnightAndClosesOnlyPastClosingTime) {
    // With scale 1 the argument to Update is a number of game hours, so each 0.5 moves the clock
    // half an hour.
    game->gameTimeScale = 1.0f;
    game->gameVals.closingTime = 25.0f; // a clock that runs through midnight
    game->dayOver = 0;
    game->gameTime = 23.5f;
    game->Update(0.5f);
    // 23.5 + 0.5 lands exactly on 24.0, which is kept; only a time above 24 wraps, so the next 0.5
    // gives 24.5 - 24 = 0.5.
    EXPECT_EQ(game->gameTime, 24.0f) << "24.0 is still today";
    game->Update(0.5f);
    EXPECT_FLOAT_EQ(game->gameTime, 0.5f);

    game->gameVals.closingTime = 22.5f;
    game->gameTime = 22.0f;
    // 22.0 + 0.5 equals the closing time exactly; ending needs a time strictly above it, reached
    // by the next 0.25 step at 22.75.
    game->Update(0.5f);
    EXPECT_EQ(game->gameTime, 22.5f);
    EXPECT_FALSE(game->dayOver) << "a time equal to the closing time does not end the day";
    game->Update(0.25f);
    EXPECT_TRUE(game->dayOver);
    EXPECT_EQ(Closings(), 1);
}

TEST_F(MtGameTest, AFrameLongerThanAnHourSendsOneEventAndCatchesUpLater) {
    game->gameTimeScale = 1.0f;
    game->dayOver = 0;
    game->gameTime = 11.0f;
    // The countdown reaches zero one hour in, but the 2.5-hour frame spans two whole hours; only
    // one event may fire and the second is owed to the following frame.
    game->hourCountdown = 1.0f;
    game->Update(2.5f);
    EXPECT_EQ(Hourly(), 1) << "one hourly event per frame at most";
    game->Update(0.01f);
    EXPECT_EQ(Hourly(), 2) << "the missed hour comes on the next frame";
    game->Update(0.01f);
    // Once the missed hour is sent, a further small step sends nothing.
    EXPECT_EQ(Hourly(), 2);
}

TEST_F(MtGameTest, TheSkyKeepsTheClosingTimeAfterTheDayEnds) {
    SimStandIn* sky = MakeStandIn(h->first, "TimeOfDay");
    PrepareCareerDay(game);
    MtGameStartDay(game);
    // The sky's time is a fraction of a day: game hours divided by 24, so the opening hour is
    // written as openingTime / 24.
    EXPECT_FLOAT_EQ(sky->time, game->gameVals.openingTime / 24.0f);
    MtGameOpenGates(h->game);
    ASSERT_GT(h->RunToDayOver(), 0);
    const float kept = sky->time;
    // The last value the sky got lies at most two frames' worth of game time below 22.5 and never
    // above it.
    EXPECT_GT(kept * 24.0f, 22.5f - 2 * h->options.dt * game->gameTimeScale);
    EXPECT_LE(kept * 24.0f, 22.5f + 1e-4f);
    EXPECT_EQ(game->timeOfDay, nullptr);
    // Moving the game time after the day ended must not reach the sky, because timeOfDay has been
    // cleared.
    game->gameTime = 3.0f;
    h->Frames(10);
    EXPECT_EQ(sky->time, kept) << "the sky is no longer driven once the day is over";
}

TEST_F(MtGameTest, PauseStopsTheClockAndTheTimerAndRestoreBringsBackTheSpeed) {
    // TestClock supplies the time AppTimer reads; AdvanceMs(1000) shows as 1.0 in APPTIMER_APPTIME
    // while the timer runs.
    TestClock clock;
    AppTimer(APPTIMER_RESET);
    AppTimer(APPTIMER_START);
    MtGameSetTimerScale(game, 8.0f);
    // The host clock's scale is checked as the timer scale times 1024: 8.0 gives 8192.
    EXPECT_EQ(h->host.clock->scale, 8 * 1024);

    // Pause sets the host scale to 0 and freezes the application timer, but the stored timerScale
    // keeps 8 so RestoreClockSpeed can bring it back.
    MtGamePause(game);
    EXPECT_EQ(h->host.clock->scale, 0);
    const double paused = AppTimer(APPTIMER_APPTIME);
    clock.AdvanceMs(1000);
    EXPECT_DOUBLE_EQ(AppTimer(APPTIMER_APPTIME), paused) << "the application timer kept running";

    game->RestoreClockSpeed();
    EXPECT_EQ(h->host.clock->scale, 8 * 1024) << "the stored timer scale comes back";
    clock.AdvanceMs(1000);
    EXPECT_NEAR(AppTimer(APPTIMER_APPTIME), paused + 1.0, 1e-3);
}

TEST_F(MtGameTest, BadTimerScalesAreRefusedAndLogged) {
    MtGameSetTimerScale(game, 4.0f);
    MtGameSetTimerScale(game, -1.0f);
    MtGameSetTimerScale(game, std::numeric_limits<float>::quiet_NaN());
    // The negative and the NaN scale are both refused, so timerScale and the host scale keep the
    // values from 4.0 (4096), and the refusal of -1 is logged.
    EXPECT_EQ(game->timerScale, 4.0f);
    EXPECT_EQ(h->host.clock->scale, 4 * 1024);
    EXPECT_NE(h->Log().find("MtGameSetTimerScale: -1 is no speed"), std::string::npos) << h->Log();
    // Zero passes the check here, unlike gameTimeScale, where Start replaces 0.
    MtGameSetTimerScale(game, 0.0f);
    EXPECT_EQ(h->host.clock->scale, 0) << "0 is a speed: stopped";
}

TEST_F(MtGameTest, TheEndOfDaySequenceSettlesCashDaysAndUnlocks) {
    PrepareCareerDay(game);
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    ASSERT_GT(h->RunToDayOver(), 0);

    // The unlock strings are copied before settling so the checks below can tell which rows were
    // already open.
    const std::string venuesBefore = game->career.venueUnlock;
    const std::string attrsBefore = game->career.attrUnlock;
    // The deposit is counted into the cash MtGameNextDay settles and taken back out afterwards, so
    // the unlocks are judged on cash plus deposit.
    game->onDeposit = 300000;
    game->cash = MoneyAdd(game->cash, game->onDeposit);
    const int32_t settled = game->cash;
    MtGameNextDay(game);
    game->cash = MoneyAdd(game->cash, -game->onDeposit);
    // career.cash must be written before MtGameStartDay, because a career day starts from it.
    game->career.cash = game->cash;
    MtGameStartDay(game);

    EXPECT_EQ(game->career.daysRun, 1);
    // Only the first 127 rows are compared: the unlock strings hold at most 127 characters.
    for (int i = 0; i < game->venueList->Count() && i < 127; ++i) {
        // A row is open if it was open before or its price is strictly below the settled cash;
        // cash equal to the price does not unlock.
        const bool open =
            venuesBefore[(size_t)i] == '+' || game->venueList->Get(i)->unlockPrice < settled;
        EXPECT_EQ(game->career.venueUnlock[i] == '+', open) << "venue " << i;
    }
    for (int i = 0; i < game->attrList->Count() && i < 127; ++i) {
        const bool open =
            attrsBefore[(size_t)i] == '+' || game->attrList->Get(i)->unlockPrice < settled;
        EXPECT_EQ(game->career.attrUnlock[i] == '+', open) << "attraction type " << i;
    }
    EXPECT_EQ(game->cash, settled - 300000) << "the new day starts from the saved career cash";
    // MtGameStartDay leaves the clock stopped until the gates open again.
    EXPECT_TRUE(game->dayOver);
}

// ---- bad values ----

TEST_F(MtGameTest, ClosingTimesOutsideTheDayAreFixedAtStartAndActAsWrittenLater) {
    std::string data = ReadTextFile(std::string(FAIRLARK_BUILD_DATA_DIR) + "Data.ini");
    const size_t at = data.find("closingTime=22.5");
    ASSERT_NE(at, std::string::npos);
    // 16 is the length of "closingTime=22.5", so exactly that key and value become 30.0 in the
    // copied data.
    data.replace(at, 16, "closingTime=30.0");
    DayHarness::Options options;
    options.data = DataCopy(data);
    Make(options);
    // Start replaces the out-of-day closing time with 22.5 and logs the value it refused.
    EXPECT_EQ(game->gameVals.closingTime, 22.5f);
    EXPECT_NE(h->Log().find("MtGame: closingTime 30 is not between"), std::string::npos)
        << h->Log();

    // Written after Start: at or above 24 the wrap comes first and the day never ends.
    game->gameVals.closingTime = 24.0f;
    game->gameTimeScale = 1.0f;
    game->dayOver = 0;
    game->gameTime = 23.9f;
    // From 23.9 a 0.2 step reaches 24.1, which wraps to 0.1 before the closing check, so 24.0 is
    // never passed.
    game->Update(0.2f);
    EXPECT_FALSE(game->dayOver);
    // At or below the opening hour the first frame ends it.
    game->gameVals.closingTime = 9.0f;
    // MtGameStartDay puts the clock at the opening time, which is already at or past 9.0, so the
    // first frame's time exceeds the closing time.
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    h->Frame();
    EXPECT_TRUE(game->dayOver);
}

TEST_F(MtGameTest, ATimeScaleThatIsNoPositiveNumberIsReplacedAtStart) {
    // Zero, a negative and NaN each fail a positive-number check; NaN fails every comparison, so
    // it must be caught as well.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        game->SetFloat("gameTimeScale", bad);
        game->Start();
        // Each bad value becomes 1/120: one game hour for every 120 seconds of frame time.
        EXPECT_FLOAT_EQ(game->gameTimeScale, 1.0f / 120.0f) << bad;
    }
    EXPECT_NE(h->Log().find("MtGame: gameTimeScale"), std::string::npos);
}

TEST_F(MtGameTest, WithoutDataFilesTheDefaultsStillRunADay) {
    DayHarness::Options options;
    // An empty data folder: both lists fall back to a single default record, shown by the counts
    // below.
    options.data = m_data.Path(); // empty
    Make(options);
    ASSERT_NE(game->attrList, nullptr);
    ASSERT_NE(game->venueList, nullptr);
    EXPECT_EQ(game->attrList->Count(), 1);
    EXPECT_EQ(game->venueList->Count(), 1);
    // A sandbox day starts from game->cash, so the 5000 set here is what the day runs on.
    game->mode = MTGAME_SANDBOX;
    MtGameSetVenue(game, 0);
    game->cash = 5000;
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    EXPECT_GT(h->RunToDayOver(), 0);
    EXPECT_EQ(Closings(), 1);
}

TEST_F(MtGameTest, EachFrameRunsTheScriptsThenTheLightChasersThenTheEntities) {
    PrepareCareerDay(game);
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    // A script counting the frames it is resumed in, started as the venue's script is.
    WriteTextFile(h->dir / "Count.lua",
                  "while true do Script.IncSvar(64) Script.WaitFrame(1) end\n");
    // The script is started before any frame, so it has counted once already and the first checked
    // frame shows 2.
    ASSERT_EQ(h->host.RunScriptFile((h->dir / "Count.lua").c_str()), 1);
    int scriptFrames = -1, chaser = -1, staticChaser = -1;
    // The probe's onUpdate runs in the entity pass and records what the script and both light
    // chasers have reached by then.
    SimStandIn* probe = MakeStandIn(h->first, "Probe");
    probe->onUpdate = [&] {
        scriptFrames = ScriptMgrGet()->svars[0];
        chaser = AttrFlashCounterB();
        staticChaser = StaticObjectFlashCounter();
    };
    for (int frame = 2; frame <= 4; ++frame) {
        // The counters before each frame let the check tell that the attractions' chaser moved
        // during this frame.
        const int chaserBefore = AttrFlashCounterB(), staticBefore = StaticObjectFlashCounter();
        h->Frame();
        EXPECT_EQ(scriptFrames, frame) << "the scripts run before the entities";
        EXPECT_NE(chaser, chaserBefore);
        EXPECT_EQ(chaser, AttrFlashCounterB())
            << "the attractions' chaser steps before the entities";
        // The static chaser counts modulo 32, so a step from 31 gives 0.
        EXPECT_EQ(staticChaser, (staticBefore + 1) % 32)
            << "the static objects' chaser steps once a frame, before the entities";
    }
    // Game time has moved off the opening hour in the same frames, so the clock advances with this
    // order.
    EXPECT_GT(game->gameTime, game->gameVals.openingTime) << "the same step moves the day";
}
