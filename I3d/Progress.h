// Progress of long loads (the terrain's tile textures), reported to whoever shows a loading
// screen: the kernel's host record (I3d/KernelHost.h) names it. Without one nothing is shown.
#pragma once

using I3dProgressHook = void (*)(const char* text, int level);

// Passes the text to the host's progress function, when there is one.
void I3dProgress(const char* text, int level);
