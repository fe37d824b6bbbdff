#include "engine/frame/frame_stats.h"

#include <algorithm>

namespace tob {

bool FrameStats::add(double dt) {
    dt = std::max(dt, 0.0);
    _elapsed += dt;
    ++_frames;
    _longest = std::max(_longest, dt);
    if (_elapsed < WINDOW) return false;
    _fps = _frames;
    _slowest = _longest;
    // A long stall still counts as one second: the next one starts afresh.
    _elapsed = std::min(_elapsed - WINDOW, WINDOW);
    _frames = 0;
    _longest = 0.0;
    return true;
}

}  // namespace tob
