#pragma once
#include <cmath>

namespace game {

inline constexpr float PI = 3.14159265358979f;

// An angle difference wrapped into -pi..pi, so that turning by it takes the short way round.
inline float wrap_angle(float a) {
    a = std::fmod(a + PI, 2.0f * PI);
    if (a < 0.0f) a += 2.0f * PI;
    return a - PI;
}

// The fraction of the remaining difference that smoothing at `rate` covers in dt, whatever the
// frame rate.
inline float ease_factor(float rate, double dt) {
    return 1.0f - std::exp(-rate * float(dt));
}

}  // namespace game
