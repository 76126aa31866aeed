// The render states every 2D control draws with. The kernel's quads carry no vertex colour, so a
// control's colour travels in the texture factor.
#pragma once

#include <cstdint>

// Alpha blending, no depth test or write, no lighting, no culling, no fog, solid fill, stage 1
// off; stage 0 takes the texture times the factor when `slot` is a texture, else the factor
// alone. The factor is `argb`; the slot is bound on stage 0 with its own coordinates untransformed,
// wrapped and filtered linearly. Every state a control relies on is set here, whatever the world
// drew before the menus.
void Ctl3Set2DStates(int slot, uint32_t argb);
