/*
 * Generates PCG32 random numbers: a 64-bit state steps linearly and each output is scrambled from
 * the state before the step. The ranges and fractions all draw on next_u32, so equal seeds and
 * streams repeat the same results for the same calls.
 */
#include "engine/core/rng.h"

#include <chrono>
#include <random>

namespace tob {

Pcg32::Pcg32(uint64_t s, uint64_t stream) {
    seed(s, stream);
}

void Pcg32::seed(uint64_t s, uint64_t stream) {
    _state = 0;
    // The increment must be odd for the full period. The shift drops the stream's top bit.
    _inc = (stream << 1u) | 1u;
    next_u32();
    _state += s;
    next_u32();
}

uint32_t Pcg32::next_u32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when `rot` is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// Both ends are included: 1 to 6 has a span of 6.
int64_t Pcg32::randi_range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1u;
    if (span == 0 || span > 0xFFFFFFFFull) {
        // Wider than one draw: combine two.
        uint64_t v = (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
        return span == 0 ? lo + static_cast<int64_t>(v) : lo + static_cast<int64_t>(v % span);
    }
    const uint32_t bound = static_cast<uint32_t>(span);
    if (bound == 0) return lo;
    // Reject the low values that would make some results more likely than others.
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    // For a bound of 6 the threshold is 4: dropping 0 to 3 leaves a count of values divisible by
    // 6.
    for (;;) {
        uint32_t r = next_u32();
        if (r >= threshold) return lo + static_cast<int64_t>(r % bound);
    }
}

double Pcg32::randf() {
    // The top 24 bits over 2^24, so the result stays below 1.
    return static_cast<double>(next_u32() >> 8) / 16777216.0;
}

double Pcg32::randf_range(double a, double b) {
    return a + (b - a) * randf();
}

Pcg32& global_rng() {
    // Seeded once, on the first call; later callers share and advance one sequence.
    static Pcg32 rng(static_cast<uint64_t>(std::random_device{}()) ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace tob
