// The three-component spring smoother (see SmoothVector3.h).
#include "I3d/Math/SmoothVector3.h"

#include "I3d/Math/SmoothSpring.h"

void SmoothVector3::SetImmediate(const VECTOR3& v) {
    // Zeroing the velocity too stops any glide in progress, so the next Update starts from rest.
    value = target = v;
    velocity = VECTOR3{0.0f, 0.0f, 0.0f};
}

void SmoothVector3::Update(float dt) {
    if (!(time > 0.0f)) {
        SetImmediate(target);
        return;
    }
    if (!(dt > 0.0f)) return;
    const float omega = 2.0f / time;
    // The damping depends only on omega and dt, so one factor serves all three components.
    const float k = SmoothSpringDamping(omega, dt);
    SmoothSpringStep(value.x, target.x, velocity.x, omega, dt, k);
    SmoothSpringStep(value.y, target.y, velocity.y, omega, dt, k);
    SmoothSpringStep(value.z, target.z, velocity.z, omega, dt, k);
}
