// What the application's root-tree builder gives the mouse cursor "Mouse" before starting it:
// its image, the cell of its first shape, the limits of the pointer and its mode.
#pragma once

#include "world/CursorFrame.h" // g_cursorFrameIndex, which the cursor shows

#include <cstdint>

class ENTBASE;

struct MouseCursorSetup {
    const char* image;                                // the cursor texture, in the data folder
    int32_t cellTop, cellLeft, cellBottom, cellRight; // the first shape, in texture pixels
    float minX, maxX, minY, maxY;                     // the pointer's limits, in menu units
    int32_t mode;
};

// Applies the set-up to a mouse cursor entity and switches the cursor on; false, changing
// nothing, for an entity that is not one.
bool MouseCursorApplySetup(ENTBASE* cursor, const MouseCursorSetup& setup);
