#include <benchmark/benchmark.h>

#include "game/sound/sfx.h"

namespace {

// Every sound effect, synthesised once at start before the first screen.
void BM_SynthesizeAll(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        auto sounds = game::Sfx::synthesize();
        samples = 0;
        for (const auto& s : sounds) samples += s.size();
        benchmark::DoNotOptimize(sounds.data());
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

// The whole start of the sound service: the pool of players, the synthesis and the buffers, here
// on a silent device so that no sound card's opening time is measured.
void BM_SfxStart(benchmark::State& state) {
    const tob::AudioDevice silent("no such output device");
    for (auto _ : state) {
        game::Sfx sfx(silent);
        benchmark::DoNotOptimize(sfx.stream("win"));
    }
}
BENCHMARK(BM_SfxStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
