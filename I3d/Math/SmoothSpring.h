// The critically damped spring step the smoothers share (SmoothFloat and SmoothVector3, on each
// component): one formula, so the cameras' glide and every smoothed value move alike.
#pragma once

// The step's damping factor for a smoothing time whose rate is `omega` (2 / time), over `dt`.
inline float SmoothSpringDamping(float omega, float dt) {
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// One step of `value` and its `velocity` toward `target`, with the damping of the step.
inline void SmoothSpringStep(float& value, float target, float& velocity, float omega, float dt,
                             float k) {
    const float change = value - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    value = target + (change + temp) * k;
}
