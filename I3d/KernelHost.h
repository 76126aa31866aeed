// What the render kernel reaches above itself through, in one record the application installs
// once at start-up (and removes, null, at shutdown): the model library's dynamic buffer
// bindings, which must forget their choice whenever the kernel selects buffers of its own, and
// whoever shows a loading screen for long loads. A field left null is not called.
#pragma once

#include "I3d/Progress.h"

struct I3dHost {
    // Forgets the model library's bound pair (gi/Render/DynBuf.h).
    void (*forgetLibraryBindings)();
    I3dProgressHook progress;
};

void I3dSetHost(const I3dHost* host);
const I3dHost* I3dGetHost();
