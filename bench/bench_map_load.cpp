// The longest frame of a host entering its first round, as a player sees it: the game started in
// its test mode as a host with eight bots on the software renderer of SDL's offscreen driver, every
// frame finished (glFinish) and timed, from the first frame until the round has run a while. The
// map is built and drawn for the first time within these frames.
//
// It hosts a game, so run it in a network namespace of its own:
//   ip netns add tob-bench; ip -n tob-bench link set lo up; ip netns exec tob-bench build/bench_map_load
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/net/udp_socket.h"
#include "engine/platform/app.h"
#include "game/shell/program.h"

namespace {

constexpr int FRAMES = 90;

void BM_LongestFrameEnteringARound(benchmark::State& state) {
    double longest_sum = 0.0;
    for (auto _ : state) {
        game::Program program({"--auto=host", "--bots=8", "--hide=30", "--time=30"},
                              std::make_unique<tob::UdpNetwork>());
        if (!program.app().has_gl()) {
            state.SkipWithError("no GL context");
            return;
        }
        double longest = 0.0;
        for (int i = 0; i < FRAMES; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            program.app().frame();
            glFinish();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.SetIterationTime(longest / 1000.0);
        longest_sum += longest;
    }
    state.counters["longest_ms"] = longest_sum / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LongestFrameEnteringARound)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const auto data = std::filesystem::temp_directory_path() / "tob_bench_map_load_data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
