// A whole career day on the shipped data with one attraction of every type, a real power grid
// and fake patrons joining every ten seconds: every open attraction completes cycles, no line or
// board overflows, nobody is left boarding, and the money adds up to the cent.
#include "engine/EntIniLoader.h"
#include "game/Ents/AttrBase.h"
#include "game/MtGameLinks.h"
#include "game/RideAnimCore.h"
#include "tests/game/Ents/AttrTestSupport.h"
#include "tests/sim/DayHarness.h"

#include <algorithm>

TEST(AttrDay, EveryShippedTypeRunsAWholeCareerDay) {
    DayHarness::Options options;
    options.seed = 3;
    // With a step of 0.264 s, joinEvery below is (int)(10 / 0.264) = (int)37.87 = 37 frames, so a
    // patron joins each attraction about every 9.77 s of simulated time.
    options.dt = 0.264f;
    DayHarness h(options);
    RegisterAttrTestClasses();
    EntCreateClass(EcMtPowerGridProc, 0, 0);
    // The attraction links are set only when EntCreateClass returns 0 for the attraction class.
    if (EntCreateClass(EcAttrBaseProc, 0, 0) == 0) MtGameSetAttrLinks(AttrBaseLinks());
    MtGame* game = h.game;
    game->mode = MTGAME_CAREER;
    MtGameSetVenue(game, 0);
    ASSERT_NE(game->venue, nullptr);
    // The shipped supply (80) overloads with every type placed, and an overload closes rides.
    game->venue->powerSupply = 1000.0f;
    game->career.cash = 2000000;
    MtGameStartDay(game);

    auto* grid = static_cast<MtPowerGrid*>(EntCreateChild("MtPowerGrid", h.first));
    ASSERT_NE(grid, nullptr);
    grid->Start();

    std::vector<AttrBase*> attrs;
    int64_t idleSum = 0;
    for (int type = 0; type < game->attrList->Count(); ++type) {
        const AttrInfo* info = game->attrList->Get(type);
        idleSum += info->idleCost;
        auto* attr = static_cast<AttrBase*>(EntCreateChild("AttrBase", h.first));
        ASSERT_NE(attr, nullptr);
        attr->SetType(type);
        // Places eight attractions per row, 20 apart. For example, type 9 lands at x = 20, z = 20,
        // so no two types share a spot.
        VECTOR3 pos = {(float)(type % 8) * 20.0f, 0.0f, (float)(type / 8) * 20.0f};
        attr->SetPos(&pos);
        attr->SetYaw(0.0f);
        attr->agl = 0;
        attr->ticketPrice = info->defTicketPrice;
        EntSetSourceFile(attr, ENT_SAVEGAME);
        char name[33];
        attr->SetName(EntMakeAutoName(name));
        attr->Start();
        attrs.push_back(attr);
    }
    ASSERT_FALSE(attrs.empty());

    MtGameOpenGates(h.game);
    h.Frame();
    // One frame after the gates open, the day's starting costs have been taken, so this cash is
    // the base for the hourly charges checked at the end.
    const int32_t afterDailyCosts = game->cash;
    EXPECT_LT(afterDailyCosts, 2000000) << "the rent was not charged";

    // Counts consecutive frames in which an attraction is boarding with no riders left to board.
    // It is reset to zero on any other frame.
    std::vector<int> boardingSeated(attrs.size(), 0); // frames in state 1 with nobody to wait for
    const int joinEvery = (int)(10.0f / options.dt);
    int frame = 0;
    // The 200000-frame cap stops a day that never ends from hanging the test. At 0.264 s per frame
    // that is about 52800 s of simulated time.
    while (!game->dayOver && frame < 200000) {
        if (frame % joinEvery == 0) {
            for (AttrBase* attr : attrs) {
                // Types 6 and up get no patrons, and the check after the day skips them too.
                if (attr->info->attrType >= 6) continue;
                auto* p = static_cast<FakePatron*>(EntCreateChild("FakePatron", h.first));
                AttrBaseJoinQueue(attr, p);
            }
        }
        h.Frame();
        ++frame;
        for (size_t i = 0; i < attrs.size(); ++i) {
            AttrBase* a = attrs[i];
            // A negative queueMax counts as 0 and a capacity of 0 or less counts as 1. So the line
            // and board limits can never fall below those floors.
            ASSERT_LE(a->line.Count(), std::max(a->info->queueMax, 0)) << a->name;
            ASSERT_LE(a->board.Count(), std::max(a->info->capacity, 1)) << a->name;
            if (a->attrState == ATTR_BOARDING && a->ridersToBoard == 0)
                ++boardingSeated[i];
            else
                boardingSeated[i] = 0;
            // One such frame is allowed, because the state can change on the next frame. A second
            // frame in a row fails the test.
            ASSERT_LE(boardingSeated[i], 1)
                << a->name << " stayed boarding after its last rider sat";
        }
    }
    ASSERT_TRUE(game->dayOver) << "the day never ended";
    int open = 0;
    for (AttrBase* a : attrs) {
        if (a->info->attrType >= 6 || a->broken || a->closed) continue;
        ++open;
        int served = 0;
        for (const PatronEvent& e : g_patronEvents)
            served += e.what == 'O' && e.attraction == a;
        EXPECT_GT(served, 0) << a->name << " (type " << a->type << ") never completed a cycle";
    }
    EXPECT_GT(open, 0);
    EXPECT_EQ((int64_t)afterDailyCosts, 2000000 - (int64_t)game->venue->rent)
        << "the day's costs are the rent alone";
    // The whole day brings twelve hourly charges. With idleSum = 500, for example, cash must end
    // exactly 6000 below afterDailyCosts.
    EXPECT_EQ((int64_t)game->cash, (int64_t)afterDailyCosts - 12 * idleSum)
        << "the hourly costs of every attraction, twelve times";
}
