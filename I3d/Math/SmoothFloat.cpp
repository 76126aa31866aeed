// The value smoothers (see SmoothFloat.h).
#include "I3d/Math/SmoothFloat.h"

#include "I3d/Math/SmoothSpring.h"

void SmoothValue::SetImmediate(float v) {
    value = target = v;
}

void SmoothFloat::SetImmediate(float v) {
    SmoothValue::SetImmediate(v);
    velocity = 0.0f;
}

void SmoothFloat::Update(float dt) {
    // Written as a negated test so that a NaN time snaps to the target just as a zero or negative
    // time does.
    if (!(time > 0.0f)) {
        SetImmediate(target);
        return;
    }
    if (!(dt > 0.0f)) return;
    // A smoothing time of 0.5 s gives omega 4.
    const float omega = 2.0f / time;
    SmoothSpringStep(value, target, velocity, omega, dt, SmoothSpringDamping(omega, dt));
}
