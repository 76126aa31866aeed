// The kernel's host record and the calls that go through it.
#include "I3d/KernelHost.h"

namespace {
const I3dHost* s_host = nullptr;
} // namespace

void I3dSetHost(const I3dHost* host) {
    s_host = host;
}

const I3dHost* I3dGetHost() {
    return s_host;
}

void I3dProgress(const char* text, int level) {
    if (s_host && s_host->progress) s_host->progress(text, level);
}
