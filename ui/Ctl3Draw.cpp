// The 2D controls' render states, all through the state cache.
#include "ui/Ctl3Draw.h"

#include "I3d/StateCache.h"
#include "I3d/Textures.h"

void Ctl3Set2DStates(int slot, uint32_t argb) {
    D3dSetAlphaBlendDefaults();
    D3dSetZEnable(0);
    D3dSetZWrite(0);
    D3dSetLighting(0);
    D3dSetCullMode(D3DCULL_NONE);
    // The world's draw before the menus leaves whatever its last draw wanted: the terrain its
    // tile matrix on stage 0 (a control would show a quarter of its picture, magnified, or a
    // transparent part of it) and clamped addressing, a wireframe outline, fog. The pictures
    // are drawn as over the front end, where nothing drew before them.
    D3dSetFillMode(D3DFILL_SOLID);
    D3dSetFogEnable(0);
    D3dSetTextureFactor(argb);
    if (slot >= 0) {
        D3dSetTexture(0, slot);
        D3dSetTextureFactorStages();
        D3dSetPlainSampling();
    } else {
        D3dSetFactorStages();
    }
}
