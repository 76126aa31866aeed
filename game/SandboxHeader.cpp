// The sandbox file's head as a table of keys.
#include "game/SandboxHeader.h"

#include <cstddef>

void SandboxHeader::BuildDb(PropDb* db) {
    PropDbAddInt(db, "venueId", offsetof(SandboxHeader, venueId), -1);
    PropDbAddInt(db, "onDeposit", offsetof(SandboxHeader, onDeposit), 0);
    PropDbAddInt(db, "cash", offsetof(SandboxHeader, cash), 0);
}
