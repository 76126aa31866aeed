// The head of a sandbox or layout file: its venue and its money (section "Sandbox"), read and
// written through one table, as the career record is.
#pragma once

#include "game/RecordDb.h"

#include <cstdint>

class SandboxHeader : public Record<SandboxHeader> {
  public:
    static constexpr const char* kTypeName = "SandboxHeader";

    static void BuildDb(PropDb* db);

    SandboxHeader() { InitFields(this); }

    int32_t venueId;   // index in the venue list; -1 names none
    int32_t onDeposit; // the deposits standing when it was saved, in cents
    int32_t cash;      // in cents
};
