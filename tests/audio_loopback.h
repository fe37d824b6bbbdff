#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"

// A mono loopback device at the rate of the game's sounds: one mixed frame per sample, so what is
// read back can be compared sample by sample with what was played.
inline tob::AudioDevice mono_loopback(int rate = 22050) {
    return tob::AudioDevice(tob::LoopbackFormat{rate, 1});
}

inline float peak(const std::vector<float>& mix, size_t from = 0, size_t to = static_cast<size_t>(-1)) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, mix.size()); ++i) p = std::max(p, std::abs(mix[i]));
    return p;
}

// The loudest sample of a 16-bit buffer, on the mix's scale.
inline float peak(const std::vector<int16_t>& samples) {
    int p = 0;
    for (int16_t v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return static_cast<float>(p) / 32768.0f;
}
