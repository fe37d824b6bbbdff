/*
 * Keeps a cover fully opaque until the world is reported ready or a time limit passes, then fades
 * it out linearly.
 */
#include "engine/render/view_cover.h"

#include <algorithm>

namespace tob {

void ViewCover::cover() {
    _opacity = 1.0f;
    _world_ready = false;
    _covered_for = 0.0;
}

void ViewCover::process(double dt) {
    _covered_for += dt;
    if (_covered_for >= longest_cover_seconds) _world_ready = true;
    if (!_world_ready || _opacity <= 0.0f) return;
    // A fade time of zero uncovers the view in one step.
    const double step = fade_seconds > 0.0 ? dt / fade_seconds : 1.0;
    _opacity = std::max(0.0f, _opacity - static_cast<float>(step));
}

}  // namespace tob
