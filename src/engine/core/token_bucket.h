#pragma once
#include <algorithm>

namespace tob {

// Lets through `per_second` events a second on average, and up to a second's worth (at least one)
// at once. Times are seconds on any clock that does not go back.
class TokenBucket {
  public:
    explicit TokenBucket(double per_second) : _rate(per_second), _tokens(capacity()) {}

    bool take(double now) {
        if (_started) _tokens = std::min(capacity(), _tokens + std::max(0.0, now - _at) * _rate);
        _started = true;
        _at = now;
        if (_tokens < 1.0) return false;
        _tokens -= 1.0;
        return true;
    }
    // True when it has been idle long enough to be full again: nothing would be lost by forgetting it.
    bool full(double now) const { return !_started || _tokens + (now - _at) * _rate >= capacity(); }

  private:
    double capacity() const { return std::max(1.0, _rate); }

    double _rate;
    double _tokens;
    double _at = 0.0;
    bool _started = false;
};

}  // namespace tob
