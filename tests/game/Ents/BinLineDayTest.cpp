// A trash can under a long line through the afternoon of a crowded day: food stands handing out
// wrappers, one bin, carnies hired to empty it, the application's frame at its fixed step.
#include "game/Ents/Rube1.h"
#include "game/Ents/RubeGen.h"
#include "tests/game/Ents/WholeDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {
constexpr int kTrashCan = 12;
// Ticket booths, food and drink, a ride, a game and restrooms: wrappers enough to keep the bin's
// line full.
constexpr int kOthers[] = {23, 23, 2, 0, 8, 9, 3, 1, 25, 14, 57, 26, 45, 24};
} // namespace

// Every patron in the bin's line reaches it within the visits of those before it: a line that
// stood still held each for the whole fill wait ("queueWaitTime", 30 s) of an attraction of one
// place. The carnies empty the full bin, and it takes patrons again after.
TEST(BinLineDay, ABinUnderALongLineKeepsItMovingAndIsEmptied) {
    WholeDay d(1);
    VenueInfo* venue = d.game->venue;
    venue->baseRubes = 400;
    venue->extraRubes = 0;
    venue->delayTimer = 0.25f;
    venue->powerSupply = 100000.0f;
    for (int type : kOthers)
        ASSERT_NE(d.Place(type), nullptr);
    AttrBase* bin = d.Place(kTrashCan);
    ASSERT_NE(bin, nullptr);
    d.AddSpawnPoints();
    MtGameStartDay(d.game);
    for (int i = 0; i < 3; ++i)
        MtGameHireCarny(d.game);
    d.Open(100000000);

    const AttrInfo* info = bin->info;
    std::map<uint64_t, double> joined; // patron serial: the frame clock when it joined
    double longestWait = 0.0;
    int served = 0, emptied = 0, servedAfterEmptying = 0, fullLineFrames = 0;
    bool wasClosed = false;
    while (!d.game->dayOver && d.game->gameTime < 18.0f) {
        const int before = AttrBaseRiderCount(bin);
        d.Frame();
        if (AttrBaseRiderCount(bin) > before) {
            ++served;
            if (emptied > 0) ++servedAfterEmptying;
        }
        if (AttrBaseQueueCount(bin) == info->queueMax) ++fullLineFrames;
        if (wasClosed && !bin->closed) ++emptied;
        wasClosed = bin->closed != 0;
        std::map<uint64_t, double> waiting;
        for (int i = 0; i < AttrBaseQueueCount(bin); ++i) {
            const AttrRingEntry& e = bin->line.At(i);
            auto* patron = dynamic_cast<Rube1*>(e.entity);
            if (!EntIsLiveSerial(e.entity, e.serial) || !patron || patron->state != RUBE_IN_LINE)
                continue;
            const auto it = joined.find(e.serial);
            waiting[e.serial] = it == joined.end() ? d.seconds : it->second;
            longestWait = std::max(longestWait, d.seconds - waiting[e.serial]);
        }
        joined.swap(waiting);
    }
    EXPECT_GT(fullLineFrames, 100) << "the bin's line was never long: the test shows nothing";
    // Each visit: boarding, the visit's "duration" and the "unloadDelay", a few frames between.
    const double visit = info->duration + info->unloadDelay + 4 * d.cw.w.h->options.dt;
    EXPECT_LT(longestWait, info->queueMax * visit + info->queueWaitTime * 0.5)
        << "a patron stood in the bin's line far longer than the visits before it";
    EXPECT_GT(served, 100) << "the bin took few patrons through an afternoon of a full line";
    EXPECT_GT(emptied, 0) << "no carny emptied the full bin";
    EXPECT_GT(servedAfterEmptying, 0) << "the emptied bin took nobody again";
}
