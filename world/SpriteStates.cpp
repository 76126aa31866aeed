// The blended sprite's render states.
#include "world/SpriteStates.h"

#include "I3d/StateCache.h"
#include "I3d/Textures.h"

// The caller sets stage 0's colour op, its texture factor and its texture after this call;
// SpriteTexture binds the texture.
void SpriteStates() {
    D3dSetCullMode(D3DCULL_NONE);
    D3dSetZFunc(D3DCMP_ALWAYS);
    D3dSetZWrite(0);
    D3dSetLighting(0);
    D3dSetFogEnable(0);
    D3dSetAlphaBlendDefaults();
    D3dSetAlphaOp(0, D3DTOP_MODULATE);
    D3dSetAlphaArg1(0, D3DTA_TEXTURE);
    D3dSetAlphaArg2(0, D3DTA_TFACTOR);
    D3dSetPlainSampling();
    D3dSetColorOp(1, D3DTOP_DISABLE);
    D3dSetAlphaOp(1, D3DTOP_DISABLE);
}

// A negative slot clears stage 0.
void SpriteTexture(int texture) {
    if (texture >= 0)
        D3dSetTexture(0, texture);
    else
        D3dClearTexture(0);
}
