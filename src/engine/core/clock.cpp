/*
 * Time comes from steady_clock, so it measures intervals, not the date.
 */
#include "engine/core/clock.h"

#include <chrono>

namespace tob {

int64_t SystemClock::now_usec() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tob
