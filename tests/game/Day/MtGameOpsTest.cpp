// The game object's operations: daily costs, the start of a day, unlocks, ranks and difficulty,
// a new game with its venue script, hiring, preferences, and the cached entities going away.
#include "engine/EntTree.h"
#include "engine/FrameClock.h"
#include "tests/game/Day/MtGameTestSupport.h"
#include "tests/support/TestSupport.h"

#include <cstring>

namespace {
int64_t AllMarketing(const GameVals& v) {
    // The four medium costs are summed in 64 bits so int32 values cannot overflow before they are
    // compared with cash.
    return (int64_t)v.billsCost + v.paperCost + v.radioCost + v.tvCost;
}
} // namespace

// ---- daily costs ----

TEST_F(MtGameTest, DailyCostsChargeRentSurveyAndMarketingOncePerRequest) {
    SimStandIn* gen = MakeStandIn(h->first, "RubeGen");
    MtGameSetVenue(game, 0);
    // Ten extras at venue 0 give per medium 10*0.25 = 2, 10*0.4 = 4, 10*0.2 = 2 and 10*0.15 = 1.5
    // truncated to 1; all four bought together ask once for 9.
    game->venueList->Get(0)->extraRubes = 10;
    MtGameStartDay(game);
    const GameVals& v = game->gameVals;
    const int32_t rent = game->venue->rent;

    game->cash = 10000000;
    game->surveyBought = 1;
    game->marketingFlags = MKT_BILLS | MKT_PAPER | MKT_RADIO | MKT_TV;
    game->chargeCostsPending = 1;
    // A zero-length update still takes the pending charge, so charging is separate from time
    // passing.
    game->Update(0.0f);
    EXPECT_EQ(game->cash, 10000000 - (rent + v.surveyCost + AllMarketing(v)));
    EXPECT_EQ(gen->extraCalls, std::vector<int>{9}) << "2 + 4 + 2 + 1 extra patrons";
    // The first charge cleared chargeCostsPending, so the cash must not change again.
    game->Update(0.0f);
    EXPECT_EQ(game->cash, 10000000 - (rent + v.surveyCost + AllMarketing(v)))
        << "a second update must not charge again";

    // Each medium alone: a quarter, 0.4, a fifth and 0.15 of the venue's extras, truncated.
    game->surveyBought = 0;
    const int expected[] = {2, 4, 2, 1};
    for (int bit = 0; bit < 4; ++bit) {
        gen->extraCalls.clear();
        // One flag at a time, with the survey off, each medium's share alone must reach the
        // generator.
        game->marketingFlags = 1u << bit;
        game->chargeCostsPending = 1;
        game->Update(0.0f);
        EXPECT_EQ(gen->extraCalls, std::vector<int>{expected[bit]}) << "bit " << bit;
    }

    // TV alone costs more than 100, and the charge leaves cash at 0 rather than below it.
    game->cash = 100;
    game->marketingFlags = MKT_TV;
    game->chargeCostsPending = 1;
    game->Update(0.0f);
    EXPECT_EQ(game->cash, 0) << "a cost above the cash leaves exactly 0";
}

TEST_F(MtGameTest, WithoutAVenueThereIsNoRentButSurveyAndMarketingAreCharged) {
    // 99 lies past the venue list and -1 below it; both leave no venue, no power and no rent.
    for (int index : {99, -1}) {
        MtGameSetVenue(game, index);
        EXPECT_EQ(game->venue, nullptr);
        EXPECT_EQ(MtGameVenuePower(game), 0.0f);
        game->cash = 1000000;
        game->surveyBought = 1;
        game->marketingFlags = MKT_BILLS;
        game->chargeCostsPending = 1;
        game->Update(0.0f);
        EXPECT_EQ(game->cash, 1000000 - game->gameVals.surveyCost - game->gameVals.billsCost);
    }
    // Only the out-of-range 99 is looked for in the log.
    EXPECT_NE(h->Log().find("MtGame: no venue 99"), std::string::npos) << h->Log();
    MtGameSetVenue(game, 0);
    // With venue 0 set again, the power comes from the record's powerSupply.
    EXPECT_EQ(MtGameVenuePower(game), game->venueList->Get(0)->powerSupply);
}

TEST_F(MtGameTest, ANegativeLoadedCashIsKeptAndChargesStillFloorAtZero) {
    game->mode = MTGAME_SANDBOX;
    // SetInt takes the loaded value as it is, and a sandbox day starts from game->cash, so -500
    // survives MtGameStartDay.
    ASSERT_TRUE(game->SetInt("cash", -500));
    MtGameSetVenue(game, 0);
    MtGameStartDay(game);
    EXPECT_EQ(game->cash, -500);
    game->chargeCostsPending = 1;
    game->Update(0.0f);
    // Charging from below zero gives 0, not a deeper negative figure.
    EXPECT_EQ(game->cash, 0);
}

// ---- the start of a day ----

TEST_F(MtGameTest, StartingADayResetsAttractionsRemovesPatronsAndCachesTheDayEntities) {
    SimStandIn* ride = MakeStandIn(h->first, "AttrBase", "Ride");
    // Attractions sit at two depths and a patron holds a child of its own, so the start of the day
    // must reach nested entities.
    SimStandIn* stand = MakeStandIn(ride, "AttrBase", "Stand"); // below another attraction
    SimStandIn* patron = MakeStandIn(h->first, "Rube1", "Patron 0");
    SimStandIn* inner = MakeStandIn(patron, "Rube1", "Patron 1");
    SimStandIn* held = MakeStandIn(patron, "AttrBase", "Held"); // a patron's own child
    SimStandIn* gen = MakeStandIn(h->first, "RubeGen");
    SimStandIn* sky = MakeStandIn(h->world, "TimeOfDay");
    game->mode = MTGAME_CAREER;
    game->career.cash = 777777;
    game->cash = 5;
    // A timer scale of 8 shows that MtGameStartDay puts the speed back to 1 and the host scale to
    // 1024.
    game->timerScale = 8.0f;
    // The gates are opened first to show that MtGameStartDay stops the clock again.
    MtGameOpenGates(game);

    MtGameStartDay(game);
    EXPECT_EQ(ride->startOfDays, 1);
    EXPECT_EQ(stand->startOfDays, 1);
    EXPECT_FALSE(EntIsLive(patron));
    EXPECT_FALSE(EntIsLive(inner));
    EXPECT_FALSE(EntIsLive(held)) << "a patron goes with everything it holds";
    EXPECT_EQ(game->gameTime, game->gameVals.openingTime);
    EXPECT_EQ(game->hourCountdown, 1.0f);
    EXPECT_TRUE(game->dayOver) << "the clock waits for the in-game screen";
    EXPECT_EQ(game->timerScale, 1.0f);
    EXPECT_EQ(h->host.clock->scale, 1024);
    EXPECT_FALSE(game->chargeCostsPending);
    EXPECT_EQ(game->timeOfDay, sky);
    EXPECT_EQ(game->rubeGen, gen);
    EXPECT_EQ(gen->starts, 1);
    EXPECT_FLOAT_EQ(sky->time, game->gameTime / 24.0f);
    EXPECT_EQ(game->cash, 777777) << "a career day starts from the saved career cash";

    // The scripts' StartNewDay reaches the same operation.
    game->gameTime = 15.0f;
    // The clock is moved and reopened so the script's call shows its effects afresh.
    game->dayOver = 0;
    const std::string script = h->dir / "StartDay.lua";
    WriteTextFile(script, "Entity.StartNewDay(Entity.FindName(Game.GetRootEntity(), 'Game'))\n");
    EXPECT_EQ(h->host.RunScriptFile(script.c_str()), 1);
    EXPECT_EQ(game->gameTime, game->gameVals.openingTime);
    EXPECT_TRUE(game->dayOver);
    // gen->starts counts each start of day, so 2 shows the script reached the same operation.
    EXPECT_EQ(gen->starts, 2);
}

TEST_F(MtGameTest, StartingADayWithoutGeneratorOrSkySkipsThoseSteps) {
    // With no TimeOfDay or RubeGen in the tree both caches stay null and the following frames run
    // without them.
    MtGameStartDay(game);
    EXPECT_EQ(game->timeOfDay, nullptr);
    EXPECT_EQ(game->rubeGen, nullptr);
    MtGameOpenGates(h->game);
    h->Frames(10);
    // A non-game entity is refused, and the log names it.
    MtGameStartDay(h->root); // not a game object
    EXPECT_NE(h->Log().find("MtGameStartDay: Root is no game object"), std::string::npos);
}

// ---- unlocks, ranks, difficulty ----

TEST_F(MtGameTest, UnlocksNeedMoreThanThePriceAndNeverTurnBack) {
    int type = -1;
    // The search stops at the first locked type with a positive price, so both sides of the strict
    // comparison can be shown.
    for (int i = 0; i < game->attrList->Count() && type < 0; ++i)
        if (game->career.attrUnlock[i] == '-' && game->attrList->Get(i)->unlockPrice > 0) type = i;
    ASSERT_GE(type, 0) << "the shipped data has no locked attraction type with a price";
    const int price = game->attrList->Get(type)->unlockPrice;
    // Cash equal to the price is not enough: unlocking needs cash strictly above it.
    MtGameCheckUnlocks(game, price);
    EXPECT_EQ(game->career.attrUnlock[type], '-') << "cash equal to the price unlocks nothing";
    MtGameCheckUnlocks(game, price + 1);
    EXPECT_EQ(game->career.attrUnlock[type], '+');
    // Zero cash re-locks nothing that is already open.
    MtGameCheckUnlocks(game, 0);
    EXPECT_EQ(game->career.attrUnlock[type], '+') << "an unlock never turns back";
}

TEST_F(MtGameTest, UnlockStringsStayInsideTheirFieldsAndArePadded) {
    // The replacement list prices every type at 0, so any positive cash unlocks all of them.
    auto replaceTypes = [&](int count) {
        delete game->attrList;
        game->attrList = new AttrInfoList;
        game->attrList->records = new AttrInfo[(size_t)count];
        game->attrList->count = count;
        for (int i = 0; i < count; ++i)
            game->attrList->Get(i)->unlockPrice = 0;
    };
    replaceTypes(200);
    // attrUnlock holds 127 characters and a terminator, so character 128 lies beyond it and must
    // keep its 'Z' with 200 types.
    game->career.attrUnlock[128] = 'Z'; // past the terminator of a 127-character string
    MtGameCheckUnlocks(game, 1);
    EXPECT_EQ(std::string(game->career.attrUnlock), std::string(127, '+'));
    EXPECT_EQ(game->career.attrUnlock[128], 'Z') << "an unlock was written past character 126";

    replaceTypes(10);
    // Three loaded characters for ten types: the check pads the rest with '-' before it unlocks
    // anything.
    std::strcpy(game->career.attrUnlock, "+-+");
    // Zero cash unlocks no 0-priced type, because cash must exceed the price.
    MtGameCheckUnlocks(game, 0);
    EXPECT_EQ(std::string(game->career.attrUnlock), "+-+-------")
        << "a short loaded string is padded so the next save keeps every type";
    MtGameCheckUnlocks(game, 1);
    EXPECT_EQ(std::string(game->career.attrUnlock), std::string(10, '+'));
}

TEST_F(MtGameTest, RanksFollowTheThresholds) {
    DayHarness::Options options;
    options.data = m_data.Path(); // no files: the record's defaults
    Make(options);
    const struct {
        int value;
        const char16_t* title;
    } cases[] = {{19999, u"Novice"},  {20000, u"Commander"}, {49999, u"Commander"},
                 {50000, u"Magnate"}, {100000, u"Vantor"},   {-5, u"Novice"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(MtGameRankName(game, c.value)), c.title) << c.value;

    // With the shipped data the value at tierAchievement[3] must name Vantor.
    Make(DayHarness::Options{}); // the shipped names and thresholds
    EXPECT_EQ(std::u16string(MtGameRankName(game, game->gameVals.tierAchievement[3])), u"Vantor");
}

// A locked row names the rank the player has when the row opens: at its "unlockPrice" plus a
// cent the row is unlocked and that rank is reached; a cent below the price the rank is lower.
TEST_F(MtGameTest, ALockedTypeOrVenueNamesTheRankThatUnlocksIt) {
    // start is the rank a new career's cash has; a row with a price must name a higher one.
    const std::u16string start = MtGameRankName(game, game->cash);
    auto check = [&](int price, const char16_t* name) {
        // A row priced 0 or less is open from the start and has no rank to name.
        if (price <= 0) return;
        const std::u16string label = MtGameRankName(game, price);
        EXPECT_NE(label, start) << Narrow(name) << ": labelled with the rank a new career has";
        // Unlocking needs price + 1, so the rank at price + 1 must equal the rank at price, and
        // price - 1 must give another: each price sits exactly on a rank threshold.
        EXPECT_EQ(std::u16string(MtGameRankName(game, price + 1)), label) << Narrow(name);
        EXPECT_NE(std::u16string(MtGameRankName(game, price - 1)), label)
            << Narrow(name) << " (" << price << ") opens before its rank is reached";
    };
    for (int i = 0; i < game->attrList->Count(); ++i)
        check(game->attrList->Get(i)->unlockPrice, game->attrList->Get(i)->name);
    for (int i = 0; i < game->venueList->Count(); ++i)
        check(game->venueList->Get(i)->unlockPrice, game->venueList->Get(i)->name);
    // The catalogue's first step: the carousel opens at $15,000 with "Commander".
    const AttrInfo* carousel = nullptr;
    for (int i = 0; i < game->attrList->Count(); ++i)
        if (std::u16string(game->attrList->Get(i)->name) == u"Carousel")
            carousel = game->attrList->Get(i);
    ASSERT_NE(carousel, nullptr);
    // The carousel's price must reach Commander.
    EXPECT_EQ(std::u16string(MtGameRankName(game, carousel->unlockPrice)), u"Commander");
}

TEST_F(MtGameTest, DifficultySelectsWearFactorAndCashMultiplier) {
    GameVals& v = game->gameVals;
    v.maintFactEasy = 0.5f;
    v.maintFactMed = 1.0f;
    v.maintFactHard = 2.0f;
    const float wear[] = {0.5f, 1.0f, 2.0f, 1.0f};
    // Levels 0, 1 and 2 pick the easy, medium and hard wear factors; 7 is out of range and gives
    // the medium one.
    const int levels[] = {0, 1, 2, 7};
    for (int i = 0; i < 4; ++i) {
        MtGameSetDifficulty(game, levels[i]);
        EXPECT_EQ(game->degRateFact, wear[i]) << "difficulty " << levels[i];
    }
    game->mode = MTGAME_CAREER;
    // Career cash multipliers by difficulty: 12 for 0, 10 for 1, 8 for 2.
    const int mult[] = {12, 10, 8};
    for (int d = 0; d < 3; ++d) {
        game->career.difficulty = d;
        EXPECT_EQ(MtGameCashMult(game), mult[d]) << "difficulty " << d;
    }
    // A sandbox ignores the career difficulty and uses the medium entry of cashMult.
    game->mode = MTGAME_SANDBOX;
    game->career.difficulty = 0;
    EXPECT_EQ(MtGameCashMult(game), v.cashMult[GV_MEDIUM]);
}

// ---- a new game and hiring ----

TEST_F(MtGameTest, ANewSandboxGameResetsTheCareerAndRunsTheVenueScript) {
    DayHarness::Options options;
    options.data = DataCopy();
    // The venue script prints a line that reaches stderr, which shows it ran.
    WriteTextFile(m_data / "Venues/Test.lua", "System.OutputDebugString('venue script ran\\n')\n");
    Make(options);
    game->mode = MTGAME_SANDBOX;
    std::strcpy(game->career.name, "Someone");
    game->career.difficulty = 2;
    // maintFactMed is changed so the wear after MtGameNewGame shows which difficulty the reset
    // career selected.
    game->gameVals.maintFactMed = 0.7f;
    game->cash = 3;
    game->onDeposit = 400;
    game->carnyCounter = 5;
    std::strcpy(game->scriptPath, "Venues\\Test.lua");

    testing::internal::CaptureStderr();
    // MtGameNewGame resets the money, the career and the hire counter, then runs the script at
    // scriptPath; its result is that script's.
    EXPECT_TRUE(MtGameNewGame(game));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("venue script ran"), std::string::npos) << said;
    EXPECT_EQ(game->cash, 1000000);
    EXPECT_EQ(game->onDeposit, 0);
    EXPECT_STREQ(game->career.name, "Player 1");
    EXPECT_EQ(game->degRateFact, 0.7f) << "the reset career's medium difficulty";
    EXPECT_EQ(game->carnyCounter, 0);

    // With no scriptPath, MtGameStartVenue returns false, and MtGameNewGame returns false with it.
    game->scriptPath[0] = 0;
    EXPECT_FALSE(MtGameStartVenue(game)) << "no script ran, so no world will report itself built";
    EXPECT_FALSE(MtGameNewGame(game));

    // A script that does not load, or fails before its first wait, did not run either.
    std::strcpy(game->scriptPath, "Venues\\Bad.lua");
    WriteTextFile(m_data / "Venues/Bad.lua", "this is not lua\n");
    // A parse error and an error before the first wait both count as a script that did not run.
    EXPECT_FALSE(MtGameNewGame(game));
    WriteTextFile(m_data / "Venues/Bad.lua", "error('no world here')\n");
    EXPECT_FALSE(MtGameNewGame(game));
    WriteTextFile(m_data / "Venues/Bad.lua", "Script.WaitFrame(1)\nerror('later')\n");
    // An error after the first wait still counts as a run, so MtGameNewGame returns true.
    EXPECT_TRUE(MtGameNewGame(game)) << "an error after the first wait is the world's to report";
    EXPECT_NE(h->Log().find("MtGameStartVenue: no venue script"), std::string::npos);
}

TEST_F(MtGameTest, HiringNeedsAGeneratorAndACarnyClass) {
    // Before MtGameStartDay no generator is cached, so hiring makes nothing and uses no name.
    MtGameHireCarny(game);
    MtGameHireCarny(game);
    EXPECT_EQ(game->carnyCounter, 0);
    SimStandIn* gen = MakeStandIn(h->first, "RubeGen");
    MtGameStartDay(game);
    // The generator is now cached but no carny class exists, so nothing is made, the counter stays
    // 0 and the refusal is logged.
    MtGameHireCarny(game);
    EXPECT_EQ(game->carnyCounter, 0) << "no carny was made, so no name was used";
    EXPECT_EQ(gen->node->firstChild, nullptr);
    EXPECT_NE(h->Log().find("MtGameHireCarny: no carny made"), std::string::npos);
}

// ---- preferences ----

TEST_F(MtGameTest, PreferencesReachTheCameraAndPatronsAndAreSavedAtTheEnd) {
    SimStandIn* camera = MakeStandIn(h->world, "CameraVantor1");
    game->prefs.edgeScrollSpeed = 0.5f;
    game->prefs.edgeScrollRegion = 2.0f;
    game->prefs.patronVisDist = 0.25f;
    // Speed 0.5 gives 100 on both scroll axes, region 2.0 gives a zone of 0.03, and visibility
    // 0.25 gives a patron draw distance of 256.
    MtGameApplyPrefs(game);
    EXPECT_FLOAT_EQ(camera->floats["scrollSpeedX"], 100.0f);
    EXPECT_FLOAT_EQ(camera->floats["scrollSpeedZ"], 100.0f);
    EXPECT_FLOAT_EQ(camera->floats["scrollZonePct"], 0.03f);
    EXPECT_FLOAT_EQ(g_patronDrawDistance, 256.0f);

    const std::string config = h->dir / "home/Documents/Fairlark/Config.ini";
    // The config file already holds an engine section that saving the prefs must keep.
    WriteTextFile(config, "[Xq Config]\nwindowed=1\n");
    // Destroying the game tree writes the [Prefs] section into that same file.
    EntDestroyTree(game);
    const std::string saved = ReadTextFile(config);
    EXPECT_NE(saved.find("[Prefs]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("windowed=1"), std::string::npos) << "the engine's section was lost";
}

// ---- cached entities going away, net worth ----

TEST_F(MtGameTest, ADestroyedSkyOrGeneratorIsForgottenMidDay) {
    SimStandIn* sky = MakeStandIn(h->first, "TimeOfDay");
    SimStandIn* gen = MakeStandIn(h->first, "RubeGen");
    MtGameStartDay(game);
    MtGameOpenGates(h->game);
    h->Frame();
    EntDestroyTree(sky); // nothing tells the game: the life test must catch it
    // Over the frames that follow, the game notices the dead sky and clears timeOfDay.
    h->Frames(100);
    EXPECT_EQ(game->timeOfDay, nullptr);

    // The removal report clears rubeGen at once, without waiting for a frame.
    EntTreeNotifyRemoved(h->root, gen);
    EXPECT_EQ(game->rubeGen, nullptr) << "the removal report clears the cache at once";
    // The dead generator is put back in the cache so the per-frame life test must catch it; hiring
    // and a pending charge afterwards must not use it.
    game->rubeGen = gen;
    EntDestroyTree(gen);
    h->Frames(100);
    MtGameHireCarny(game);
    EXPECT_EQ(game->carnyCounter, 0);
    game->chargeCostsPending = 1;
    h->Frame();
}

TEST_F(MtGameTest, NetWorthSumsAttractionsAndSaturates) {
    SimStandIn* a = MakeStandIn(h->first, "AttrBase");
    // b lies under a, so the sum must recurse; the Rube1 value is left out because it is no
    // attraction.
    SimStandIn* b = MakeStandIn(a, "AttrBase");
    MakeStandIn(h->first, "Rube1")->value = 999; // not an attraction
    a->value = 150000;
    b->value = 50000;
    int32_t sum = 10;
    // The sum adds to what *sum already holds: 10 + 150000 + 50000 = 200010.
    MtGameSumAttrValue(h->root, &sum);
    EXPECT_EQ(sum, 200010);
    // Two INT32_MAX values saturate at INT32_MAX instead of wrapping.
    a->value = b->value = INT32_MAX;
    sum = 0;
    MtGameSumAttrValue(h->root, &sum);
    EXPECT_EQ(sum, INT32_MAX) << "a large carnival must not wrap the net worth";
}
