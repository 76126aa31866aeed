// The attraction type record, its database and its list.
#include "game/AttrInfo.h"

#include "engine/DebugLog.h"
#include "game/RecordRanges.h"
#include "game/WideText.h"

#include <cstddef>

// Each property is registered by its key, its byte offset within AttrInfo, and a default value or
// a maximum length.
void AttrInfo::BuildDb(PropDb* db) {
    // Text shown to the player is read narrow and widened in place, so one character fewer than
    // the wide field is read: the terminator always fits.
    PropDbAddStringBlank(db, "name", offsetof(AttrInfo, name), 63);
    // The same rule applies to the description: 255 narrow characters are read into the 256-unit
    // wide field.
    PropDbAddStringBlank(db, "description", offsetof(AttrInfo, description), 255);
    // File names stay narrow: each is read up to 260 characters into a field of 261, so the
    // terminator fits.
    PropDbAddStringBlank(db, "texFileName", offsetof(AttrInfo, texFileName), 260);
    PropDbAddStringBlank(db, "modelFileName", offsetof(AttrInfo, modelFileName), 260);
    PropDbAddStringBlank(db, "soundFile", offsetof(AttrInfo, soundFile), 260);
    PropDbAddFloat(db, "soundVolume", offsetof(AttrInfo, soundVolume), 1.0f);
    PropDbAddFloat(db, "soundMinDist", offsetof(AttrInfo, soundMinDist), 2.0f);
    PropDbAddFloat(db, "soundMaxDist", offsetof(AttrInfo, soundMaxDist), 6.0f);
    PropDbAddStringBlank(db, "musicFile", offsetof(AttrInfo, musicFile), 260);
    // The footprint defaults to 4 by 3, and its offsets default to the same 4.0 and 3.0.
    PropDbAddInt(db, "footX", offsetof(AttrInfo, footX), 4);
    PropDbAddInt(db, "footZ", offsetof(AttrInfo, footZ), 3);
    PropDbAddFloat(db, "footOffsetX", offsetof(AttrInfo, footOffsetX), 4.0f);
    PropDbAddFloat(db, "footOffsetZ", offsetof(AttrInfo, footOffsetZ), 3.0f);
    PropDbAddVector3Zero(db, "entryOffset", offsetof(AttrInfo, entryOffset));
    PropDbAddVector3Zero(db, "queueDir", offsetof(AttrInfo, queueDir));
    PropDbAddInt(db, "queueMax", offsetof(AttrInfo, queueMax), 8);
    PropDbAddFloat(db, "queueWaitTime", offsetof(AttrInfo, queueWaitTime), 60.0f);
    PropDbAddFloat(db, "unloadDelay", offsetof(AttrInfo, unloadDelay), 0.25f);
    PropDbAddInt(db, "deposit", offsetof(AttrInfo, deposit), 0);
    PropDbAddFloat(db, "duration", offsetof(AttrInfo, duration), 4.0f);
    PropDbAddInt(db, "winningOdds", offsetof(AttrInfo, winningOdds), 10);
    PropDbAddFloat(db, "avgValue", offsetof(AttrInfo, avgValue), 10.0f);

    // Keys in file order; each stored at its need's slot.
    static const struct {
        const char* key;
        int slot;
    } needKeys[] = {{"eat", NEED_EAT},       {"drink", NEED_DRINK}, {"ride", NEED_RIDE},
                    {"game", NEED_GAME},     {"potty", NEED_POTTY}, {"rest", NEED_REST},
                    {"ticket", NEED_TICKET}, {"trash", NEED_TRASH}};
    // Every one of the eight need slots appears exactly once, so each element of needs gets a key.
    // A key missing from the file leaves its default of 0.
    for (const auto& k : needKeys)
        PropDbAddFloat(db, k.key, offsetof(AttrInfo, needs) + sizeof(float) * size_t(k.slot), 0.0f);

    PropDbAddFloat(db, "degRateIdle", offsetof(AttrInfo, degRateIdle), 0.0f);
    PropDbAddFloat(db, "degRateRun", offsetof(AttrInfo, degRateRun), 0.0f);
    PropDbAddInt(db, "capacity", offsetof(AttrInfo, capacity), 1);
    // The files spell this key with a trailing blank.
    PropDbAddFloat(db, "auraBaseRange ", offsetof(AttrInfo, auraBaseRange), 0.0f);

    // Aura slots follow AttrAura, not the need order. For example, "auraRestMag" maps to
    // AURA_REST, which is 7, and that is the last float of auraMag.
    static const struct {
        const char* key;
        int slot;
    } auraKeys[] = {{"auraEatMag", AURA_EAT},     {"auraDrinkMag", AURA_DRINK},
                    {"auraRideMag", AURA_RIDE},   {"auraGameMag", AURA_GAME},
                    {"auraPottyMag", AURA_POTTY}, {"auraTrashMag", AURA_TRASH},
                    {"auraRestMag", AURA_REST},   {"auraTicketMag", AURA_TICKET}};
    // The offsets are worked out as for the needs; all eight aura slots are named once, each with
    // a default of 0.
    for (const auto& k : auraKeys)
        PropDbAddFloat(db, k.key, offsetof(AttrInfo, auraMag) + sizeof(float) * size_t(k.slot),
                       0.0f);

    PropDbAddInt(db, "numBling", offsetof(AttrInfo, numBling), 0);
    PropDbAddFloat(db, "rubeRateFactor", offsetof(AttrInfo, rubeRateFactor), 0.0f);
    PropDbAddInt(db, "attrType", offsetof(AttrInfo, attrType), 0);
    PropDbAddInt(db, "tileWidth", offsetof(AttrInfo, tileWidth), 1);
    PropDbAddInt(db, "tileHeight", offsetof(AttrInfo, tileHeight), 1);
    PropDbAddInt(db, "defTicketPrice", offsetof(AttrInfo, defTicketPrice), 2);
    // The field is a uint8_t registered as a bool, and an attraction type is enabled unless the
    // file says otherwise.
    PropDbAddBool(db, "enabled", offsetof(AttrInfo, enabled), 1);
    PropDbAddFloat(db, "conAtIdlePower", offsetof(AttrInfo, conAtIdlePower), 0.0f);
    PropDbAddFloat(db, "conAtPeakPower", offsetof(AttrInfo, conAtPeakPower), 0.0f);
    PropDbAddFloat(db, "maxPowerGen", offsetof(AttrInfo, maxPowerGen), 0.0f);
    PropDbAddInt(db, "idleCost", offsetof(AttrInfo, idleCost), 0);
    PropDbAddInt(db, "peakCost", offsetof(AttrInfo, peakCost), 0);
    PropDbAddInt(db, "unlockPrice", offsetof(AttrInfo, unlockPrice), 0);
    PropDbAddFloat(db, "initAvgRepair", offsetof(AttrInfo, initAvgRepair), 0.0f);
}

// Each narrow string is converted inside its own buffer, and the counts passed are the wide
// lengths, 64 and 256. The strings must have been read with the 63- and 255-character limits set
// in BuildDb.
void AttrInfo::WidenText() {
    WideFromNarrowInPlace(name, 64);
    WideFromNarrowInPlace(description, 256);
}

void AttrInfo::Dump() const {
    // The name is printed through WideToUtf8, so it is meant to be used only after WidenText has
    // turned it wide.
    DbgPrintf(DBG_GENERAL, "AttrInfo \"%s\"\n", WideToUtf8(name).c_str());
    Record::Dump();
}

// The list is created with plain new and returned to the caller, who owns it. ReadHeld does the
// reading from section "Attraction" using AttrInfoHoldRanges.
AttrInfoList* AttrInfoList::Load(const char* iniPath) {
    auto* list = new AttrInfoList;
    list->ReadHeld(iniPath, "Attraction", false, AttrInfoHoldRanges);
    return list;
}
