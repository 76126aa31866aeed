// The carnies' carnival with its day open and only the test's patrons: attractions placed as the
// placing screen places them, and patrons sent walking to one as a chosen one is.
#pragma once

#include "game/Ents/AttrPlace.h"
#include "game/RouteWalk.h"
#include "tests/game/Ents/CarnyWorld.h"

#include <gtest/gtest.h>

// Shipped types: a ride seating 12, the ticket seller, a game.
enum { kRuleHammer = 14, kRuleBooth = 23, kRuleWaterGun = 44 };

struct RuleWorld : CarnyWorld {
    explicit RuleWorld(uint32_t seed) : CarnyWorld(seed) {
        w.OpenDay();
        w.gen->max = 0;
    }
    AttrBase* Place(int type, int cx, int cz) {
        return AttrPlace(w.game, w.grid, w.h->first, w.game->attrList->Get(type), type, cx, cz, 0);
    }
    // A patron a few cells from the attraction, walking to its entry.
    Rube1* WalkingTo(AttrBase* a, int tickets) {
        VECTOR3 entry;
        AttrBaseEntryPoint(a, &entry);
        Rube1* p = w.AddPatron(entry.x - 6.0f, entry.z - 6.0f);
        p->tickets = tickets;
        EXPECT_GT(RouteWalkTo(p->Grid(), p->route, p->pos, entry.x, entry.z), 0);
        EXPECT_TRUE(p->EnterWalkTo(a));
        return p;
    }
    // Frames while the patron is in `state`; false when maxFrames were not enough.
    bool While(const Rube1* p, int state, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && p->state == state; ++i)
            w.h->Frame();
        return p->state != state;
    }
};
