// A placed model's orientation, hidden flag, picking and bounds.
#include "world/PlacedModel.h"

#include "I3d/Math/Geometry.h"
#include "world/ModelPick.h"

#include <cmath>
#include <cstring>

int PlacedModel::GetOrientation(float* out16) {
    if (!out16) return 0;
    // Copies all sixteen floats of the world matrix, then zeroes elements 12, 13 and 14 so the
    // caller gets rotation and scale without the position; element 15 stays as stored.
    std::memcpy(out16, matrix.m, sizeof matrix.m);
    out16[12] = out16[13] = out16[14] = 0.0f;
    return 0;
}

int PlacedModel::Hook118(intptr_t hide) {
    hidden = (int32_t)hide;
    return 0;
}

int PlacedModel::Spare4(intptr_t outInt) {
    // A zero argument writes nothing; any other value is taken as the address of an int.
    if (int* out = reinterpret_cast<int*>(outInt)) *out = hidden;
    return 0;
}

bool PlacedModel::PickTest(PickQuery* query) {
    // Hidden objects are not there for the player: they neither draw nor answer clicks.
    if (!query || hidden || !(GetClassFlags() & ENT_CLASS_PICKABLE)) return false;
    MDL3* model = PickModel();
    if (!model || !Mdl3PickWithBox(&query->origin, &query->dir, worldBox, model, &matrix))
        return false;
    // The distance ranked is from the query origin to the object's position, not to the point
    // where the ray met the model, so objects are ordered by where they stand.
    const float dx = pos.x - query->origin.x, dy = pos.y - query->origin.y,
                dz = pos.z - query->origin.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance < query->bestDistance) {
        query->best = this;
        query->bestDistance = distance;
    }
    return true;
}

int PlacedModel::BoundsQuery(EntBoundsQuery* query) {
    // Returns 1 in every case; the outcome travels only in query->hit, which is left alone unless
    // this object is hit.
    if (!query || hidden || query->sender == node) return 1;
    if (query->type == ENT_QUERY_LINE) {
        const Segment seg = {query->start, query->end};
        // The box test runs first so the triangle test is only paid for segments that reach the
        // world box.
        if (BoxSegmentTest(worldBox, &seg))
            if (MDL3* model = PickModel();
                model && Mdl3PickSegment(model, &query->start, &query->end, &matrix))
                query->hit = node;
    } else if (query->type == ENT_QUERY_BOX) {
        if (BoxOverlap(query->box, worldBox)) query->hit = node;
    }
    return 1;
}
