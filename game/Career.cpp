// The career record and a new career's profile.
#include "game/Career.h"

#include <cstddef>
#include <cstring>

void Career::BuildDb(PropDb* db) {
    PropDbAddStringBlank(db, "name", offsetof(Career, name), 260);
    PropDbAddInt(db, "cash", offsetof(Career, cash), 0);
    PropDbAddInt(db, "cashSave", offsetof(Career, cashSave), 0);
    // By default the first three indices are unlocked and the rest locked; the string is capped at
    // 128 characters in a 129-byte field.
    PropDbAddString(db, "venueUnlock", offsetof(Career, venueUnlock), "+++---------", 128);
    PropDbAddString(db, "attrUnlock", offsetof(Career, attrUnlock), "+++---------", 128);
    PropDbAddInt(db, "difficulty", offsetof(Career, difficulty), 1);
    PropDbAddInt(db, "daysRun", offsetof(Career, daysRun), 0);
}

// Each array is copied in full by its size, including any bytes after the terminator.
void Career::CopyFrom(const Career& from) {
    std::memcpy(name, from.name, sizeof name);
    cash = from.cash;
    cashSave = from.cashSave;
    std::memcpy(venueUnlock, from.venueUnlock, sizeof venueUnlock);
    std::memcpy(attrUnlock, from.attrUnlock, sizeof attrUnlock);
    difficulty = from.difficulty;
    daysRun = from.daysRun;
}

void Career::Reset() {
    // The attraction types a new career may place: the cheap stands, the utilities, the first
    // rides and games and three kiddie rides.
    static const int kStartTypes[] = {0,  2,  7,  8,  12, 13, 14, 15, 17, 19, 22, 23,
                                      24, 25, 26, 32, 34, 36, 40, 45, 48, 54, 55, 57};
    // Both unlock strings become 127 characters long, with the terminator at index 127 inside the
    // 129-byte fields.
    constexpr int kUnlockLength = 127;
    std::strcpy(name, "Player 1");
    cash = 1000000;
    cashSave = 1000000;
    difficulty = 1;
    daysRun = 0;
    std::memset(venueUnlock, '-', kUnlockLength);
    // This overwrites indices 0 to 2 with '+', so venues 0, 1 and 2 start unlocked.
    std::memset(venueUnlock, '+', 3);
    venueUnlock[kUnlockLength] = 0;
    std::memset(attrUnlock, '-', kUnlockLength);
    // Every index in kStartTypes is 57 or below, so each write lands inside the string. For
    // example, types 0 and 2 become '+' while type 1 stays '-'.
    for (int type : kStartTypes)
        attrUnlock[type] = '+';
    attrUnlock[kUnlockLength] = 0;
}
