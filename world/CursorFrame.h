// The frame of the mouse cursor's image the cursor entity shows: the management camera writes
// the pointer normally, the pan frame while it pans and the rotate frame while it rotates.
#pragma once

#include <cstdint>

// Frames of the cursor image "Menu\MouseCursors.dds", stacked downwards in it.
enum : int32_t {
    CURSOR_FRAME_HIDDEN = -1, // any index outside the image's frames hides the cursor
    CURSOR_FRAME_POINTER = 1,
    CURSOR_FRAME_PAN = 2,
    CURSOR_FRAME_ROTATE = 3,
};

extern int32_t g_cursorFrameIndex;
