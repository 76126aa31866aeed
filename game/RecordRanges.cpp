// Out-of-range record values held (see RecordRanges.h).
#include "game/RecordRanges.h"

#include "engine/DebugLog.h"
#include "game/AttrInfo.h"
#include "game/GameVals.h"
#include "game/VenueInfo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
// What one record had held, gathered for its one log line.
struct Notes {
    // The held items so far, each "key was -> now" and joined by ", "; Log writes a line only when
    // this is not empty, so a record with nothing held stays silent.
    std::string text;

    // NaN takes `otherwise`; any other value, infinities included, is clamped to lo..hi. With lo
    // -1 and hi 1, an eat of 1.4 becomes 1 and adds "eat 1.4 -> 1".
    void Float(float* value, float lo, float hi, float otherwise, const char* key) {
        const float was = *value;
        float now = was;
        if (std::isnan(was))
            now = otherwise;
        else if (was < lo)
            now = lo;
        else if (was > hi)
            now = hi;
        // A NaN compares unequal to everything, so one is always replaced and noted; an in-range
        // value returns here untouched.
        if (now == was) return;
        *value = now;
        Add(key, (double)was, (double)now);
    }

    // The integer twin of Float: there is no NaN case, only the clamp.
    void Int(int32_t* value, int32_t lo, int32_t hi, const char* key) {
        const int32_t was = *value;
        const int32_t now = was < lo ? lo : was > hi ? hi : was;
        if (now == was) return;
        *value = now;
        Add(key, (double)was, (double)now);
    }

    void Add(const char* key, double was, double now) {
        char item[96];
        // The separator goes before every item but the first; an item longer than 95 characters is
        // cut by snprintf.
        std::snprintf(item, sizeof item, "%s%s %g -> %g", text.empty() ? "" : ", ", key, was, now);
        text += item;
    }

    bool Log(const char* kind, const char* section) const {
        if (text.empty()) return false;
        DbgPrintf(DBG_GENERAL, "%s [%s]: out of range, held: %s\n", kind,
                  section ? section : "(none)", text.c_str());
        return true;
    }
};

// Keys in the order of the needs array, so needs[i] is logged under kNeedKeys[i].
const char* const kNeedKeys[NEED_COUNT] = {"eat",  "drink", "ride",  "game",
                                           "rest", "trash", "potty", "ticket"};
} // namespace

bool AttrInfoHoldRanges(AttrInfo* info, const char* section) {
    if (!info) return false;
    Notes notes;
    // A negative value adds to a need (a meal leaves its wrapper); beyond 1 it moves a level
    // no further.
    for (int i = 0; i < NEED_COUNT; ++i)
        notes.Float(&info->needs[i], -1.0f, 1.0f, 0.0f, kNeedKeys[i]);
    notes.Float(&info->rubeRateFactor, 0.0f, 1.0f, 0.0f, "rubeRateFactor");
    // A new attraction's wear prices its deposit returned, and its footprint's offset places it
    // on the grid's cells: a NaN in either becomes any sum or any cell.
    notes.Float(&info->initAvgRepair, 0.0f, 1.0f, 0.0f, "initAvgRepair");
    // Offsets reach at most one whole venue grid either way; an infinity clamps to that edge, a
    // NaN becomes 0.
    notes.Float(&info->footOffsetX, -REC_FOOT_OFFSET_MAX, REC_FOOT_OFFSET_MAX, 0.0f, "footOffsetX");
    notes.Float(&info->footOffsetZ, -REC_FOOT_OFFSET_MAX, REC_FOOT_OFFSET_MAX, 0.0f, "footOffsetZ");
    return notes.Log("AttrInfo", section);
}

bool VenueInfoHoldRanges(VenueInfo* venue, const char* section) {
    if (!venue) return false;
    Notes notes;
    notes.Float(&venue->avgFood, 0.0f, 1.0f, 0.0f, "avgFood");
    notes.Float(&venue->avgDrink, 0.0f, 1.0f, 0.0f, "avgDrink");
    notes.Float(&venue->avgRide, 0.0f, 1.0f, 0.0f, "avgRide");
    notes.Float(&venue->avgGame, 0.0f, 1.0f, 0.0f, "avgGame");
    notes.Float(&venue->avgPotty, 0.0f, 1.0f, 0.0f, "avgPotty");
    notes.Float(&venue->avgFoodSat, 0.0f, 1.0f, 0.0f, "avgFoodSat");
    notes.Float(&venue->avgDrinkSat, 0.0f, 1.0f, 0.0f, "avgDrinkSat");
    notes.Float(&venue->avgRideSat, 0.0f, 1.0f, 0.0f, "avgRideSat");
    notes.Float(&venue->avgGameSat, 0.0f, 1.0f, 0.0f, "avgGameSat");
    notes.Int(&venue->avgMoney, 0, INT32_MAX, "avgMoney");
    // No delay at all is no number of seconds: the default, rather than the shortest.
    if (!(venue->delayTimer > 0.0f)) {
        // Zero, negatives and NaN go straight to 5 here, so the Float below finds 5 in range and
        // notes nothing more; without this step, 0 would be clamped to 1.
        notes.Add("delayTimer", (double)venue->delayTimer, 5.0);
        venue->delayTimer = 5.0f;
    }
    // Only positive values reach this clamp: 0.5 becomes 1 and 12 becomes 10.
    notes.Float(&venue->delayTimer, 1.0f, 10.0f, 5.0f, "delayTimer");
    notes.Int(&venue->baseRubes, 0, REC_CROWD_MAX, "baseRubes");
    notes.Int(&venue->extraRubes, 0, REC_CROWD_MAX, "extraRubes");
    return notes.Log("VenueInfo", section);
}

bool GameValsHoldRanges(GameVals* vals, const char* section) {
    if (!vals) return false;
    Notes notes;
    // A default-built GameVals gives each field's replacement for NaN, so a NaN takes the class's
    // initial value rather than 0.
    const GameVals defaults;
    const struct {
        float GameVals::*field;
        const char* key;
    } haps[] = {
        {&GameVals::hapAttrFact, "hapAttrFact"},
        {&GameVals::hapRideAborted, "hapRideAborted"},
        {&GameVals::hapBootedQueue, "hapBootedQueue"},
        {&GameVals::hapQueueFull, "hapQueueFull"},
        {&GameVals::hapAttrOOS, "hapAttrOOS"},
        {&GameVals::hapMaxDesire, "hapMaxDesire"},
        {&GameVals::hapExtraTickets, "hapExtraTickets"},
        {&GameVals::hapWinGame, "hapWinGame"},
        {&GameVals::hapLoseGame, "hapLoseGame"},
        {&GameVals::hapFreeTicket, "hapFreeTicket"},
        {&GameVals::hapNoAttr, "hapNoAttr"},
    };
    // Every happening shares the range -1..1; the member pointers let one loop check each field
    // with its own key and default.
    for (const auto& h : haps)
        notes.Float(&(vals->*h.field), -1.0f, 1.0f, defaults.*h.field, h.key);
    // The crowd step that RubeGenMaxAfterDeparture adds or takes away on a departure.
    notes.Int(&vals->hapRubeMod, 0, REC_CROWD_MAX, "hapRubeMod");
    notes.Float(&vals->carnyRepairRate, 0.0f, 1.0f, defaults.carnyRepairRate, "carnyRepairRate");
    // The wear rate's factors and the opening hour end in the deposits returned and the clock.
    notes.Float(&vals->maintFactEasy, 0.0f, REC_MAINT_FACT_MAX, defaults.maintFactEasy,
                "maintFactEasy");
    notes.Float(&vals->maintFactMed, 0.0f, REC_MAINT_FACT_MAX, defaults.maintFactMed,
                "maintFactMed");
    notes.Float(&vals->maintFactHard, 0.0f, REC_MAINT_FACT_MAX, defaults.maintFactHard,
                "maintFactHard");
    // The opening time is held in 0..23; a NaN takes the default.
    notes.Float(&vals->openingTime, 0.0f, 23.0f, defaults.openingTime, "openingTime");
    return notes.Log("GameVals", section);
}
