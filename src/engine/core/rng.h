#pragma once
#include <cstdint>

namespace tob {

// PCG32 (XSH RR, 64-bit state). Its sequence depends on the seed alone, so every peer that seeds
// it alike draws alike. Never use <random> distributions where peers must agree.
class Pcg32 {
  public:
    explicit Pcg32(uint64_t seed = 0, uint64_t stream = 0x14057b7ef767814fULL);
    void seed(uint64_t seed, uint64_t stream = 0x14057b7ef767814fULL);

    uint32_t next_u32();
    // Uniform integer in [lo, hi], both ends included, without modulo bias. lo > hi swaps them.
    int64_t randi_range(int64_t lo, int64_t hi);
    // Uniform real in [0, 1) from the top 24 bits of one draw.
    double randf();
    // Uniform real in [a, b).
    double randf_range(double a, double b);

  private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};

// The program-wide unseeded source, for draws that peers need not share (spawns, bot seeds, names).
Pcg32& global_rng();

}  // namespace tob
