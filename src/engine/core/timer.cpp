#include "engine/core/timer.h"

namespace tob {

void Timer::process(double dt) {
    _left -= dt;
    if (_left > 0) return;
    queue_free();
    if (_fn) {
        auto fn = std::move(_fn);
        fn();
    }
}

}  // namespace tob
