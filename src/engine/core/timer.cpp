#include "engine/core/timer.h"

#include "engine/core/tree.h"

namespace tob {

void Timer::enter_tree() {
    _start_frame = tree()->frame();
}

void Timer::process(double dt) {
    // The frame it was started in had passed partly before it existed: its time counts from the next.
    if (tree()->frame() == _start_frame) return;
    _left -= dt;
    // Frame times summed up to the wait miss it by rounding; that is no reason to wait a frame more.
    if (_left > 1e-9) return;
    queue_free();
    if (_fn) {
        auto fn = std::move(_fn);
        fn();
    }
}

}  // namespace tob
