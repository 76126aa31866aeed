// The render states of a blended sprite drawn over the scene: the sun's disc and glare and the
// lens flare's halos. They share them here so that a change to one sprite's blending, depth or
// alpha test reaches the others.
#pragma once

// No culling, depth test or depth write, lighting or fog; blended by source alpha; stage 0's
// alpha the texture times the texture factor, sampled wrapped and linear; no stage after it;
// texels of alpha 2 or less dropped. Stage 0's colour, the texture and the factor are the
// caller's.
void SpriteStates();
// The texture slot on stage 0; a slot below 0 clears it, so that a sprite without its texture
// shows as a plain square rather than whatever was bound.
void SpriteTexture(int texture);
