/*
 * Plays a list of timed steps, one after another, from process(). The builders append a step and
 * return the tween itself, so calls can be chained. Time that a finished step leaves over goes to
 * the next, so several short steps can finish within one frame.
 */
#include "engine/core/tween.h"

#include <algorithm>

namespace tob {

Tween* Tween::tween(std::function<void(float)> apply, float from, float to, double seconds) {
    _steps.push_back({seconds, nullptr, [apply = std::move(apply), from, to](double t) {
                          apply(from + (to - from) * static_cast<float>(t));
                      }});
    return this;
}

Tween* Tween::wait(double seconds) {
    _steps.push_back({seconds, nullptr, nullptr});
    return this;
}

Tween* Tween::call(std::function<void()> fn) {
    _steps.push_back({0.0, std::move(fn), nullptr});
    return this;
}

void Tween::process(double dt) {
    double left = dt;
    while (_index < _steps.size() && !is_queued_for_deletion()) {
        Step& s = _steps[_index];
        if (!_started) {
            _started = true;
            _t = 0.0;
            if (s.start) s.start();
            // The start callback may have called stop(), which empties _steps and leaves `s`
            // dangling.
            if (is_queued_for_deletion()) return;
        }
        double need = s.duration - _t;
        // With 0.3 s left and 0.1 s needed, the step uses 0.1 and passes 0.2 on.
        double use = std::min(need, left);
        _t += use;
        left -= use;
        double frac = s.duration > 0 ? std::clamp(_t / s.duration, 0.0, 1.0) : 1.0;
        if (s.apply) s.apply(frac);
        if (_t + 1e-12 < s.duration) return;
        ++_index;
        _started = false;
    }
    if (_index >= _steps.size()) queue_free();
}

}  // namespace tob
