#pragma once
#include <algorithm>

namespace tob {

// A ceiling on how often something may happen: `burst` at once, then `per_second` on average. Times
// are seconds on any clock that does not run backwards.
class RateLimit {
  public:
    RateLimit(double per_second, double burst) : _rate(per_second), _burst(burst), _tokens(burst) {}

    // True, and counted, when one more is allowed at `now`.
    bool take(double now) {
        if (_started) _tokens = std::min(_burst, _tokens + (now - _last) * _rate);
        _started = true;
        _last = now;
        if (_tokens < 1.0) return false;
        _tokens -= 1.0;
        return true;
    }

  private:
    double _rate, _burst, _tokens;
    double _last = 0.0;
    bool _started = false;
};

}  // namespace tob
