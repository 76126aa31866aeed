// The patrons' and carnies' rules at their thresholds, on the day harness's frame: at each one and
// a step either side, and which way a ride's rating moves its rider's happiness.
#include "game/AttrInfo.h"
#include "game/RubeRules.h"
#include "tests/game/Ents/RuleWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

TEST(PatronThresholds, MoneyEqualToTheTicketPriceKeepsAPatronWhoNeedsTickets) {
    RuleWorld rw(41);
    ASSERT_NE(rw.Place(kRuleBooth, 20, 20), nullptr);
    ASSERT_NE(rw.Place(kRuleHammer, 40, 20), nullptr);
    const int32_t price = rw.w.game->ticketCost;
    for (int32_t money : {price - 1, price, price + 1}) {
        Rube1* p = rw.w.AddPatron(rw.Cell(30, 40).x, rw.Cell(30, 40).z);
        p->money = money;
        p->tickets = 0;
        p->EnterChoose(); // fewer than 2 tickets: the ticket need is full
        rw.w.h->Frame();
        const bool goesHome = p->done || p->state == RUBE_LEAVE;
        EXPECT_EQ(goesHome, money < price) << "money " << money << ", a ticket costs " << price;
    }
}

// Fewer than two tickets fill the ticket need: a patron down to its last ticket goes to the booth
// for more, one holding two chooses by its other needs.
TEST(PatronThresholds, APatronWithOneTicketLeftGoesForMore) {
    RuleWorld rw(46);
    AttrBase* booth = rw.Place(kRuleBooth, 20, 20);
    ASSERT_NE(booth, nullptr);
    ASSERT_NE(rw.Place(kRuleHammer, 40, 20), nullptr);
    for (int32_t tickets : {0, 1, 2}) {
        Rube1* p = rw.w.AddPatron(rw.Cell(30, 40).x, rw.Cell(30, 40).z);
        p->tickets = tickets;
        p->needs.level[RUBE_TICKET] = 0.0f;
        p->EnterChoose();
        rw.w.h->Frame();
        EXPECT_EQ(p->target.Get() == booth, tickets < 2) << tickets << " tickets";
    }
}

TEST(PatronThresholds, TicketsEqualToTheRidesPriceLetAPatronJoinItsLine) {
    RuleWorld rw(42);
    AttrBase* ride = rw.Place(kRuleHammer, 40, 40);
    ASSERT_NE(ride, nullptr);
    const int32_t price = ride->ticketPrice;
    ASSERT_GT(price, 1);
    for (int32_t tickets : {price - 1, price, price + 1}) {
        Rube1* p = rw.WalkingTo(ride, tickets);
        ASSERT_TRUE(rw.While(p, RUBE_WALK_TO)) << "the walk to the ride never ended";
        EXPECT_EQ(p->state == RUBE_CHOOSE, tickets < price)
            << tickets << " tickets for a price of " << price;
        EXPECT_EQ(p->state == RUBE_IN_LINE || p->state == RUBE_INSIDE, tickets >= price);
    }
}

TEST(CarnyThresholds, ACarnyRepairsARideJustShortOfWornOutButNeverWalksToOneBrokenForGood) {
    RuleWorld rw(43);
    AttrBase* ride = rw.Place(kRuleHammer, 50, 50);
    ASSERT_NE(ride, nullptr);
    AttrBaseSetClosed(ride, true);
    ride->repairMe = 1; // asked for repair in its panel
    ride->repair = std::nextafter(1.0f, 0.0f);
    Carny* c = rw.AddCarny(rw.Cell(30, 30).x, rw.Cell(30, 30).z);
    rw.w.h->Frame(); // an idle carny decides on its first frame
    EXPECT_EQ(c->task, CARNY_WALK);
    EXPECT_EQ(c->target.Get(), ride) << "worn just short of 1.0 is still repaired";

    ride->RideBreak(); // worn out: broken for good
    c->EnterIdle();
    for (int i = 0; i < 40; ++i) {
        rw.w.h->Frame();
        ASSERT_NE(c->target.Get(), ride) << "a carny walks to a ride broken for good";
    }
}

// From the close to the next day's opening the equipment's worth stands still: a carny at work on
// a ride leaves the repair where it was, and takes it up again once the gates open.
TEST(CarnyThresholds, ACarnyRepairsNothingFromTheCloseUntilTheNextDayOpens) {
    RuleWorld rw(45);
    MtGame* game = rw.w.game;
    AttrBase* ride = rw.Place(kRuleHammer, 50, 50);
    ASSERT_NE(ride, nullptr);
    AttrBaseSetClosed(ride, true);
    ride->repairMe = 1;
    ride->repair = 0.9f;
    Carny* c = rw.AddCarny(rw.Cell(45, 45).x, rw.Cell(45, 45).z);
    for (int i = 0; i < 4000 && c->task != CARNY_REPAIR; ++i)
        rw.w.h->Frame();
    ASSERT_EQ(c->task, CARNY_REPAIR) << "the carny never reached the ride";
    rw.w.h->Frame();
    ASSERT_LT(ride->repair, 0.9f) << "the repair did not start";

    MtGameEndOfDay(game);
    const float closed = ride->repair;
    rw.w.h->Frames(100);
    EXPECT_EQ(ride->repair, closed) << "repaired after the close";
    EXPECT_EQ(c->task, CARNY_REPAIR);

    MtGameStartDay(game);
    MtGameOpenGates(game);
    rw.w.h->Frames(10);
    EXPECT_LT(ride->repair, closed) << "the repair did not go on the next day";
}

// The rating r of a ride is shown by the rider's icon (18 for r above 0.8 down to 22 for 0.2 and
// below); with hapAttrFact 1 the rider's happiness moves by +r from one half up, else by -r.
TEST(PatronRatings, APoorRatingNeverPleasesAndAGoodOneNeverDispleases) {
    RuleWorld rw(44);
    GameVals& v = rw.w.game->gameVals;
    v.hapAttrFact = 1.0f;
    v.hapNoAttr = v.hapAttrOOS = v.hapQueueFull = v.hapBootedQueue = v.hapRideAborted = 0.0f;
    v.hapMaxDesire = v.hapExtraTickets = 0.0f;
    AttrBase* ride = rw.Place(kRuleHammer, 40, 40);
    ASSERT_NE(ride, nullptr);
    const int seats = ride->info->capacity;
    std::map<int, int> seen; // icons
    // Priced far above its worth (rated near 0), then free (rated near 1).
    for (int32_t price : {100, 0}) {
        ride->ticketPrice = price;
        std::map<Rube1*, float> inside; // happiness on going in
        std::set<Rube1*> rated;
        std::vector<Rube1*> riders;
        for (int i = 0; i < seats; ++i)
            riders.push_back(rw.WalkingTo(ride, price));
        for (int frame = 0; frame < 4000 && (int)rated.size() < seats; ++frame) {
            rw.w.h->Frame();
            for (Rube1* p : riders) {
                if (rated.count(p)) continue; // a rider may go home once rated
                if (p->state == RUBE_INSIDE) inside.emplace(p, p->happiness);
                if (p->state == RUBE_INSIDE || !inside.count(p)) continue;
                rated.insert(p);
                const float moved = p->happiness - inside[p];
                const int icon = p->icon.cell;
                ++seen[icon];
                SCOPED_TRACE(testing::Message() << "price " << price << ", icon " << icon);
                if (icon >= 21) {
                    EXPECT_LE(moved, 0.0f) << "a poor rating pleased its rider";
                } else if (icon <= 19) {
                    EXPECT_GT(moved, 0.0f) << "a good rating displeased its rider";
                }
                EXPECT_TRUE(moved >= 0.5f || (moved <= 0.0f && moved > -0.5f)) << moved;
            }
        }
        ASSERT_EQ((int)rated.size(), seats) << "the ride did not unload every rider";
    }
    EXPECT_GT(seen[21] + seen[22], 0) << "no poor rating was drawn";
    EXPECT_GT(seen[18] + seen[19], 0) << "no good rating was drawn";
}
