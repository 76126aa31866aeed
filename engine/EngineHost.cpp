// The engine core's host record.
#include "engine/EngineHost.h"

namespace {
const EngineHost* s_host = nullptr;
} // namespace

void EngineSetHost(const EngineHost* host) {
    s_host = host;
}

const EngineHost* EngineGetHost() {
    return s_host;
}
