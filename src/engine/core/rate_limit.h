#pragma once
#include <algorithm>

namespace tob {

// A ceiling on how often something may happen: `burst` at once, then `per_second` on average
// (without a burst, a second's worth and at least one). Times are seconds on any clock that does
// not run backwards.
class RateLimit {
  public:
    explicit RateLimit(double per_second, double burst = 0.0)
        : _rate(per_second), _burst(burst > 0.0 ? burst : std::max(1.0, per_second)), _tokens(_burst) {}

    // True, and counted, when one more is allowed at `now`.
    bool take(double now) {
        if (_started) _tokens = std::min(_burst, _tokens + std::max(0.0, now - _last) * _rate);
        _started = true;
        _last = now;
        if (_tokens < 1.0) return false;
        _tokens -= 1.0;
        return true;
    }
    // True when it has been idle long enough to be full again: nothing would be lost by forgetting it.
    bool full(double now) const { return !_started || _tokens + (now - _last) * _rate >= _burst; }

  private:
    double _rate, _burst, _tokens;
    double _last = 0.0;
    bool _started = false;
};

}  // namespace tob
