/*
 * Turns a quality level and the device's tuned scale into render settings.
 */
#include "game/shell/picture.h"

#include <algorithm>

namespace game {

namespace {
constexpr float LOW_SCALE = 0.7f;
constexpr int LOW_SHADOWS = 512, MEDIUM_SHADOWS = 1024, HIGH_SHADOWS = 2048;
}  // namespace

Picture picture_for(Quality q, float tuned_scale) {
    // A tuned scale of 0.8 gives 0.8 here and 0.56 at LOW; HIGH ignores it.
    const float medium = std::clamp(tuned_scale, 0.1f, 1.0f);
    switch (q) {
        case Quality::LOW:
            return {medium * LOW_SCALE, LOW_SHADOWS};
        case Quality::HIGH:
            return {1.0f, HIGH_SHADOWS};
        case Quality::MEDIUM:
            break;
    }
    return {medium, MEDIUM_SHADOWS};
}

}  // namespace game
