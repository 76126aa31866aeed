// The patron on the day harness: its think, wander and choose cycle, leaving and the way home,
// walking that cannot overshoot, the choice with no ticket seller, being booted, unsticking and
// litter, and its strongest need and icons.
#include "engine/Random.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrPlace.h"
#include "game/GameGridCore.h"
#include "game/RubeRules.h"
#include "game/WaypointPath.h"
#include "tests/game/Ents/PatronWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {
// Converts one world coordinate to a cell index on one axis. The other axis is given the grid's
// origin, so only the chosen axis affects the result, and `x` selects whether cx or cz comes back.
int CellOf(const GameGrid* g, float v, bool x) {
    int cx, cz;
    GameGridWorldToCell(g, x ? v : g->originX, x ? g->originZ : v, &cx, &cz);
    return x ? cx : cz;
}

// The first shipped type that serves a ride (or game) need but sells no tickets.
int RideWithoutTickets(MtGame* game) {
    // Scans types in list order and returns the first whose ride need is above 0.04 and whose
    // ticket need is at most 0.04. It returns -1 when no type fits, which the callers assert
    // against.
    for (int t = 0; t < game->attrList->Count(); ++t) {
        const AttrInfo* info = game->attrList->Get(t);
        if (info->needs[NEED_RIDE] > 0.04f && info->needs[NEED_TICKET] <= 0.04f) return t;
    }
    return -1;
}
} // namespace

TEST(Rube1, ThinksWandersAndChoosesInTurnWithinTheWanderRange) {
    PatronWorld w(5);
    w.OpenDay();
    // A maximum of 0 stops the generator from adding patrons, so every state change seen below
    // belongs to this one.
    w.gen->max = 0; // only the test's patron
    Rube1* p = w.AddPatron(512.0f, 512.0f);
    EXPECT_EQ(p->state, RUBE_THINK);
    // A new patron starts with as many wander tries as the game's randAttempts.
    EXPECT_EQ(p->wanderTries, w.game->gameVals.randAttempts);
    // The spawn cell is kept so the wander destination can be measured as a cell offset from it.
    const int startX = CellOf(w.grid, p->pos.x, true), startZ = CellOf(w.grid, p->pos.z, false);
    std::vector<int> states;
    bool checkedWander = false;
    // The loop stops after 12 state changes or 2000 frames, whichever comes first.
    for (int i = 0; i < 2000 && states.size() < 12; ++i) {
        const int before = p->state;
        w.h->Frame();
        // Only frames that change the state are recorded, so `states` holds transitions, not
        // frames.
        if (p->state == before) continue;
        states.push_back(p->state);
        // On leaving THINK, the think timer that was drawn must lie between 1 and 4.
        if (before == RUBE_THINK) {
            EXPECT_GE(p->thinkTimer, 1.0f);
            EXPECT_LE(p->thinkTimer, 4.0f);
        }
        if (p->state == RUBE_WANDER && !checkedWander) {
            checkedWander = true;
            // Wandering walks at 2 plus the patron's own speedBase.
            EXPECT_FLOAT_EQ(p->speed, 2.0f + p->speedBase);
            // The last route point is the wander destination.
            const VECTOR3 end = p->route->points[p->route->count - 1];
            const int dx = CellOf(w.grid, end.x, true) - startX;
            const int dz = CellOf(w.grid, end.z, false) - startZ;
            // Each axis offset must fall in 5..10 cells or -12..-7 cells from the spawn cell,
            // never near zero.
            for (int d : {dx, dz})
                EXPECT_TRUE((d >= 5 && d <= 10) || (d >= -12 && d <= -7)) << d;
        }
    }
    // Two full cycles at least, so the modulo check below sees every state twice.
    ASSERT_GE(states.size(), 6u);
    for (size_t i = 0; i < states.size(); ++i) {
        // From the initial THINK the order repeats: wander, choose, think.
        const int expected[3] = {RUBE_WANDER, RUBE_CHOOSE, RUBE_THINK};
        EXPECT_EQ(states[i], expected[i % 3]) << i;
    }
}

TEST(Rube1, LeavingWalksHomeAndTheGeneratorCountsTheDeparture) {
    PatronWorld w(2);
    w.OpenDay();
    w.gen->max = 0;
    // A ceiling of 100 keeps the maximum from being clipped when the departure raises it.
    w.gen->ceiling = 100;
    // The leftover tickets become happiness. With 4 tickets at 0.125 each, a happiness of 0
    // becomes the 0.5 checked after the choice.
    w.game->gameVals.hapExtraTickets = 0.125f;
    Rube1* p = w.AddPatron(512.0f, 512.0f);
    p->pos = VECTOR3{540.0f, 0.0f, 530.0f}; // wandered away from the exit point
    p->tickets = 4;
    p->happiness = 0.0f;
    // At 0.4 before closing, the choice made on the next frame sends the patron home.
    w.game->gameTime = w.game->gameVals.closingTime - 0.4f;
    p->EnterChoose();
    w.h->Frame();
    EXPECT_EQ(p->state, RUBE_LEAVE);
    EXPECT_FLOAT_EQ(p->happiness, 0.5f);
    // While leaving, the strongest-need query reports RUBE_LEAVING instead of a real need.
    EXPECT_EQ(RubeChooseNeed(p), RUBE_LEAVING);
    const int present = w.gen->present;
    // The capture must exist before the patron is destroyed, so it catches the destroy message.
    LogCapture log;
    int frames = 0;
    // The patron walks back to its exit point and leaves the tree there. The 2000-frame cap keeps
    // a lost patron from hanging the test.
    while (w.PatronsInTree() > 0 && frames < 2000) {
        w.h->Frame();
        ++frames;
    }
    ASSERT_EQ(w.PatronsInTree(), 0) << "the patron never got home";
    EXPECT_EQ(w.gen->present, present - 1);
    // The maximum starts at 0 here, so whatever the departure adds, the result must be the floor.
    EXPECT_EQ(w.gen->max, 5) << "a departure at 0.5 raises the maximum, then the floor of 5";
    EXPECT_NE(log.Text().find("Destroying:  (Rube1)"), std::string::npos) << log.Text();
}

TEST(Rube1, WithNoWayHomeAPatronIsGoneAtOnce) {
    // This runs with and without a grid, so the outside-the-grid path is taken both ways.
    for (bool withGrid : {true, false}) {
        PatronWorld w(3, withGrid);
        w.OpenDay();
        w.gen->max = 0;
        // A spawn point outside the grid: the exit point lies outside too.
        Rube1* p = w.AddPatron(100.0f, 100.0f);
        for (int i = 0; i < 50; ++i) // thinking outside the grid reads no cell
            w.h->Frame();
        // At closing time the choice can only be to leave. With no route home, the patron is
        // marked done on that same frame.
        w.game->gameTime = w.game->gameVals.closingTime;
        p->EnterChoose();
        w.h->Frame();
        EXPECT_TRUE(p->done) << withGrid;
        // A done patron leaves the tree on the frame after it is marked.
        w.h->Frame();
        EXPECT_EQ(w.PatronsInTree(), 0) << withGrid;
    }
}

TEST(Rube1, AFastWalkerArrivesAtTheEndOfALongRoute) {
    PatronWorld w(4);
    w.OpenDay();
    w.gen->max = 0;
    // The maximum speed delta is raised so a speedBase of 1.5 is within range.
    w.game->gameVals.speedDeltaMax = 1.5f;
    Rube1* p = w.AddPatron(400.0f, 400.0f);
    p->speedBase = 1.5f; // the fastest walker: 4.1 x 0.264 = 1.08 a step
    WaypointPath* r = p->route;
    // The route is emptied and rebuilt as 50 points 7.036 apart along x, so the step never lands
    // inside a point's window.
    r->count = 0;
    // Steps of 1.08 from x 400 land at 406.49 and 407.58: both outside the window of the first
    // point at 407.04.
    for (int i = 1; i <= 50; ++i)
        WaypointPathAppend(r, 400.0f + (float)i * 7.036f, 400.0f);
    // Leaving speed is 2.6 plus speedBase, which is 4.1 here.
    p->speed = 2.6f + p->speedBase;
    r->current = 0;
    // With the state set straight to LEAVE, reaching the route's end marks the patron done.
    p->state = RUBE_LEAVE;
    p->direction = VECTOR3{1.0f, 0.0f, 0.0f};
    int frames = 0;
    while (!p->done && frames < 400) {
        w.h->Frame();
        ++frames;
    }
    EXPECT_TRUE(p->done) << "walked off past a point";
    // The last point is at 400 + 50 × 7.036 = 751.8. A patron that stepped past a point would end
    // far from it or never finish.
    EXPECT_NEAR(p->pos.x, 751.8f, 1.5f);
}

TEST(Rube1, WithARideButNoSellerAPatronWithoutTicketsFindsNoAttraction) {
    PatronWorld w(6);
    w.OpenDay();
    w.gen->max = 0;
    const int type = RideWithoutTickets(w.game);
    ASSERT_GE(type, 0);
    // The ride-without-tickets type is placed at cell (10, 10) as the only attraction.
    ASSERT_NE(AttrPlace(w.game, w.grid, w.h->first, w.game->attrList->Get(type), type, 10, 10, 0),
              nullptr);
    w.game->gameVals.hapNoAttr = -0.25f;
    Rube1* p = w.AddPatron(600.0f, 600.0f);
    p->tickets = 0;
    p->happiness = 0.0f;
    // A large purse keeps money from being the reason no ticket is bought.
    p->money = 100000;
    for (float& l : p->needs.level)
        l = 0.0f;
    p->EnterChoose();
    // With no tickets, entering the choice raises the ticket need to 1.
    EXPECT_FLOAT_EQ(p->needs.level[RUBE_TICKET], 1.0f);
    w.h->Frame();
    // No seller exists to serve the ticket need, so the choice finds nothing. It returns to THINK
    // and hapNoAttr is added to a happiness of 0.
    EXPECT_EQ(p->state, RUBE_THINK);
    EXPECT_FLOAT_EQ(p->happiness, -0.25f);
    EXPECT_EQ(p->target.Get(), nullptr);
}

TEST(Rube1, ATargetDestroyedUnderThePatronBootsIt) {
    PatronWorld w(7);
    w.OpenDay();
    w.gen->max = 0;
    const int type = RideWithoutTickets(w.game);
    AttrBase* attr =
        AttrPlace(w.game, w.grid, w.h->first, w.game->attrList->Get(type), type, 10, 10, 0);
    ASSERT_NE(attr, nullptr);
    {
        // Any attraction: the only one, walked to; with tickets enough the patron joins its
        // line on arrival.
        Rube1* p = w.AddPatron(600.0f, 600.0f);
        // Picking any attraction with only one placed must choose that one and start walking to
        // it.
        p->EnterPickAny();
        w.h->Frame();
        EXPECT_EQ(p->state, RUBE_WALK_TO);
        EXPECT_EQ(p->target.Get(), attr);
        // Frames run until the walk ends, capped at 2000.
        for (int i = 0; i < 2000 && p->state == RUBE_WALK_TO; ++i)
            w.h->Frame();
        EXPECT_EQ(p->state, RUBE_IN_LINE);
        EXPECT_EQ(AttrBaseQueueCount(attr), 1);
        // Destroying the patron must also take it out of the attraction's line.
        EntDestroyTree(p);
        EXPECT_EQ(AttrBaseQueueCount(attr), 0) << "a destroyed patron leaves the line";
    }
    w.game->gameVals.hapBootedQueue = -0.5f;
    // Both a patron walking to the attraction and one waiting in its line must be booted the same
    // way.
    for (int state : {RUBE_WALK_TO, RUBE_IN_LINE}) {
        Rube1* p = w.AddPatron(600.0f, 600.0f);
        p->target = EntRef(attr);
        p->state = state;
        p->speed = 3.0f;
        p->placeX = 1.0f;
        p->happiness = 0.0f;
        // The removal is only announced to the tree; the attraction itself stays alive.
        EntTreeNotifyRemoved(w.h->root, attr);
        // Booting returns the patron to THINK, adds hapBootedQueue, and clears speed, place offset
        // and target.
        EXPECT_EQ(p->state, RUBE_THINK);
        EXPECT_FLOAT_EQ(p->happiness, -0.5f);
        EXPECT_EQ(p->speed, 0.0f);
        EXPECT_EQ(p->placeX, 0.0f);
        EXPECT_EQ(p->target.Get(), nullptr);
    }
    Rube1* p = w.AddPatron(600.0f, 600.0f);
    // Announcing the game object's removal must clear each patron's cached game pointer.
    EntTreeNotifyRemoved(w.h->root, w.game);
    EXPECT_EQ(p->Game(), nullptr) << "the game object's removal clears the cache";
}

TEST(Rube1, UnstickStepsToTheNearestFreeCellAndNeverReadsOutsideTheGrid) {
    PatronWorld w(8);
    w.OpenDay();
    w.gen->max = 0;
    // (0, 0) lies outside the grid, so Unstick must leave the position unchanged without reading a
    // cell.
    Rube1* p = w.AddPatron(0.0f, 0.0f);
    p->Unstick(); // outside: nothing, and no read (ASan)
    EXPECT_EQ(p->pos.x, 0.0f);
    // Cells 10..12 along x at z 20 blocked, the patron in cell 10: +x is 3 away, -x 1 away,
    // +z and -z are free at 1: +z wins the tie.
    GameGridMarkRect(w.grid, 10, 12, 20, 20, -1.0f);
    float x, z;
    GameGridCellToWorld(w.grid, 10, 20, &x, &z);
    // The half-unit offset keeps the patron inside cell (10, 20), not on its edge.
    p->pos = VECTOR3{x + 0.5f, 0.0f, z + 0.5f};
    p->Unstick();
    EXPECT_FLOAT_EQ(p->pos.x, x + 0.5f);
    // The step is one whole tile along +z, using the tile height truncated to an int.
    EXPECT_FLOAT_EQ(p->pos.z, z + 0.5f + (float)(int)w.grid->tileHeight);
    // Walled in on every side: it stays.
    GameGridMarkRect(w.grid, 0, 127, 0, 127, -1.0f);
    const VECTOR3 before = p->pos;
    p->Unstick();
    EXPECT_EQ(p->pos.x, before.x);
    EXPECT_EQ(p->pos.z, before.z);
}

TEST(Rube1, AFullTrashNeedDropsLitterUnderFirstAndTheIconFollowsTheNeed) {
    PatronWorld w(9);
    w.OpenDay();
    w.gen->max = 0;
    Rube1* p = w.AddPatron(512.0f, 512.0f);
    for (float& l : p->needs.level)
        l = 0.0f;
    p->needs.level[RUBE_TRASH] = 1.0f;
    // Having tickets keeps the choice from sending the patron off for lack of them.
    p->tickets = 5;
    p->EnterChoose();
    w.h->Frame();
    // A full trash need is met by dropping litter, not by leaving.
    EXPECT_NE(p->state, RUBE_LEAVE);
    ENTBASE* litter = EntTreeFindType(w.h->root, "Litter");
    ASSERT_NE(litter, nullptr);
    EXPECT_EQ(litter->node->parent, w.h->first->node);

    for (float& l : p->needs.level)
        l = 0.0f;
    // Game and drink are tied at 0.5, and the strongest-need query gives the tie to game.
    p->needs.level[RUBE_GAME] = 0.5f;
    p->needs.level[RUBE_DRINK] = 0.5f;
    EXPECT_EQ(RubeChooseNeed(p), RUBE_GAME);
    // A timer of 0.01 runs out during a 0.02 step, so the icon is refreshed in this step.
    p->iconTimer = 0.01f;
    p->state = RUBE_WANDER;
    p->WalkStep(0.02f);
    EXPECT_EQ(p->icon.cell, RUBE_ICON_GAME);
    EXPECT_FLOAT_EQ(p->icon.duration, 4.0f);
    // The refresh re-arms the timer, so the next step keeps the icon.
    EXPECT_GT(p->iconTimer, 0.0f);
    p->state = RUBE_LEAVE;
    // Even while leaving, the icon is refreshed only once the timer has gone below 0.
    p->iconTimer = -0.01f;
    p->WalkStep(0.02f);
    EXPECT_EQ(p->icon.cell, RUBE_ICON_LEAVING);
}

TEST(Rube1, BlockedWanderCellsCostNoTryAndNoTriesMeansTheRandomCell) {
    PatronWorld w(10);
    w.OpenDay();
    w.gen->max = 0;
    Rube1* p = w.AddPatron(512.0f, 512.0f);
    // With every cell blocked, each wander draw lands on a blocked cell.
    GameGridMarkRect(w.grid, 0, 127, 0, 127, -1.0f);
    const int tries = p->wanderTries;
    ASSERT_GT(tries, 0);
    // A hundred frames of blocked draws spend no tries, and the patron never leaves THINK.
    w.h->Frames(100);
    EXPECT_EQ(p->wanderTries, tries) << "blocked cells cost nothing";
    EXPECT_EQ(p->state, RUBE_THINK);

    // No tries: straight to the random cell, never the last column or row.
    GameGridMarkRect(w.grid, 0, 127, 0, 127, 1.0f);
    GameGridMarkRect(w.grid, 127, 127, 0, 127, -1.0f);
    GameGridMarkRect(w.grid, 0, 127, 127, 127, -1.0f);
    // With no tries left, the wander goes straight to the random cell.
    p->wanderTries = 0;
    int wanders = 0;
    for (int i = 0; i < 400; ++i) {
        w.h->Frame();
        if (p->state == RUBE_WANDER) {
            ++wanders;
            // The route's last point is the random cell, which must avoid cell 127 on both axes.
            const VECTOR3 end = p->route->points[p->route->count - 1];
            EXPECT_LT(CellOf(w.grid, end.x, true), 127);
            EXPECT_LT(CellOf(w.grid, end.z, false), 127);
            // The patron is sent back to think with no tries each time, so many random cells are
            // sampled.
            p->EnterThink();
            p->wanderTries = 0;
        }
    }
    EXPECT_GT(wanders, 5);
}

TEST(Rube1, AOneCellGridAndNoTriesNeitherCrashNorReadOutside) {
    PatronWorld w(11);
    w.OpenDay();
    w.gen->max = 0;
    // Resizing to 1 × 1 with tiles of 2 leaves a single cell for every draw.
    ASSERT_TRUE(GameGridResize(w.grid, 1, 1, 2.0f, 2.0f, "test"));
    // A randAttempts of 0 gives new patrons no wander tries at all.
    w.game->gameVals.randAttempts = 0;
    Rube1* p = w.AddPatron(385.0f, 385.0f);
    p->happiness = 100.0f; // no attraction is found at each choice; stay anyway
    EXPECT_EQ(p->wanderTries, 0);
    std::set<int> seen;
    // The states are collected over 200 frames to show wandering still happens on the single cell.
    for (int i = 0; i < 200; ++i) {
        w.h->Frame();
        seen.insert(p->state);
    }
    // The patron must still be alive after 200 frames on the one-cell grid.
    ASSERT_TRUE(EntIsLive(p));
    EXPECT_TRUE(seen.count(RUBE_WANDER)) << "the only cell is the random cell";
    // Mode 2 is the one the pose table gives riders who are not drawn on their own.
    p->animMode = 2;
    EXPECT_FALSE(p->PickTest(nullptr)) << "a patron inside an attraction is never picked";
}
