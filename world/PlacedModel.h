// The base of the entities that place one model in the world under their world matrix (the
// static object, and so the articulated model, and the waypoint follower): they answer for their
// orientation, their hidden flag, picks and line queries alike, so those answers live here once.
#pragma once

#include "engine/Ent3d/Ent3dBase.h"

#include <cstdint>

struct MDL3;

class PlacedModel : public Ent3dBase {
  public:
    int GetOrientation(float* out16) override; // the world matrix without translation; 0
    // Line queries through the world box and then the model, box queries by overlap; nothing
    // while hidden, and the sender is never hit. 1.
    int BoundsQuery(EntBoundsQuery* query) override;
    // Pickable class, shown, with a model: the world box, then the model's triangles; the
    // distance from pos replaces the best when it is smaller.
    bool PickTest(PickQuery* query) override;
    int Hook118(intptr_t hide) override;  // the hidden flag; 0
    int Spare4(intptr_t outInt) override; // the hidden flag into the caller's int; 0

    int32_t hidden = 0;

  protected:
    // The model picks and line queries test, placed by `matrix`; null while none is loaded.
    virtual MDL3* PickModel() = 0;
};
