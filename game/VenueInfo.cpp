// The venue record, its database and its list.
#include "game/VenueInfo.h"

#include "engine/DebugLog.h"
#include "game/RecordRanges.h"
#include "game/WideText.h"

#include <cstddef>

// Binds each key of a venue entry to its field by offset, with the value a missing key gives. A
// venue reads as enabled, with a 5.0 s delay and 50 as its average money, unless the file says
// otherwise.
void VenueInfo::BuildDb(PropDb* db) {
    // One character fewer than the wide field, so the widened text stays terminated.
    PropDbAddStringBlank(db, "name", offsetof(VenueInfo, name), 63);
    PropDbAddStringBlank(db, "description", offsetof(VenueInfo, description), 255);
    // WidenText widens only the name and description, so the three file names stay narrow text.
    PropDbAddStringBlank(db, "texFileName", offsetof(VenueInfo, texFileName), 260);
    PropDbAddStringBlank(db, "scriptFile", offsetof(VenueInfo, scriptFile), 260);
    PropDbAddStringBlank(db, "musicFile", offsetof(VenueInfo, musicFile), 260);
    PropDbAddFloat(db, "avgFood", offsetof(VenueInfo, avgFood), 0.0f);
    PropDbAddFloat(db, "avgDrink", offsetof(VenueInfo, avgDrink), 0.0f);
    PropDbAddFloat(db, "avgRide", offsetof(VenueInfo, avgRide), 0.0f);
    PropDbAddFloat(db, "avgGame", offsetof(VenueInfo, avgGame), 0.0f);
    PropDbAddFloat(db, "avgPotty", offsetof(VenueInfo, avgPotty), 0.0f);
    PropDbAddInt(db, "avgMoney", offsetof(VenueInfo, avgMoney), 50);
    PropDbAddFloat(db, "avgFoodSat", offsetof(VenueInfo, avgFoodSat), 0.0f);
    PropDbAddFloat(db, "avgDrinkSat", offsetof(VenueInfo, avgDrinkSat), 0.0f);
    PropDbAddFloat(db, "avgRideSat", offsetof(VenueInfo, avgRideSat), 0.0f);
    PropDbAddFloat(db, "avgGameSat", offsetof(VenueInfo, avgGameSat), 0.0f);
    PropDbAddFloat(db, "delayTimer", offsetof(VenueInfo, delayTimer), 5.0f);
    PropDbAddInt(db, "baseRubes", offsetof(VenueInfo, baseRubes), 0);
    PropDbAddInt(db, "extraRubes", offsetof(VenueInfo, extraRubes), 0);
    PropDbAddFloat(db, "powerSupply", offsetof(VenueInfo, powerSupply), 0.0f);
    PropDbAddInt(db, "rent", offsetof(VenueInfo, rent), 0);
    PropDbAddInt(db, "unlockPrice", offsetof(VenueInfo, unlockPrice), 0);
    PropDbAddBool(db, "enabled", offsetof(VenueInfo, enabled), 1);
}

// Converts the two text fields to wide text in place. The sizes 64 and 256 are one above the
// limits BuildDb reads, which leaves room for the terminator.
void VenueInfo::WidenText() {
    WideFromNarrowInPlace(name, 64);
    WideFromNarrowInPlace(description, 256);
}

void VenueInfo::Dump() const {
    // The name is read as wide text, so Dump expects WidenText to have run on this record.
    DbgPrintf(DBG_GENERAL, "VenueInfo \"%s\"\n", WideToUtf8(name).c_str());
    Record::Dump();
}

VenueInfoList* VenueInfoList::Load(const char* iniPath) {
    // The list is returned whatever the read finds, and the caller owns it.
    auto* list = new VenueInfoList;
    list->ReadHeld(iniPath, "Venue", true, VenueInfoHoldRanges);
    return list;
}
