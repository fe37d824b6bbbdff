// The longest frames of a host loading a map, as a player sees them: the game started in its test
// mode as a host with eight bots on the software renderer of SDL's offscreen driver, every frame
// finished (glFinish) and timed.
//   - EnteringARound: from the first frame until the round has run a while; the first map is built
//     and drawn for the first time within these frames. `load_ms` is the longest of the first
//     LOAD_FRAMES frames (where the map comes in), `after_ms` the longest of the rest.
//   - ChangingTheMap: rounds of a second a phase, each on another map; the longest frame of the
//     LOAD_FRAMES frames from each round's start, over CHANGES rounds.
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
#include "game/session/game.h"
#include "game/shell/program.h"
#include "support/round_stage.h"

namespace {

constexpr int FRAMES = 90;
constexpr int LOAD_FRAMES = 10;
constexpr int CHANGES = 3;
constexpr int MAX_FRAMES = 2000;

double timed_frame(game::Program& program) {
    const auto t0 = std::chrono::steady_clock::now();
    program.app().frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LongestFrameEnteringARound(benchmark::State& state) {
    double longest_sum = 0.0, load_sum = 0.0, after_sum = 0.0;
    for (auto _ : state) {
        game::Program program({"--auto=host", "--bots=8", "--hide=30", "--time=30"},
                              std::make_unique<tob::UdpNetwork>());
        if (!program.app().has_gl()) {
            state.SkipWithError("no GL context");
            return;
        }
        double load = 0.0, after = 0.0;
        for (int i = 0; i < FRAMES; ++i) {
            double& longest = i < LOAD_FRAMES ? load : after;
            longest = std::max(longest, timed_frame(program));
        }
        const double longest = std::max(load, after);
        state.SetIterationTime(longest / 1000.0);
        longest_sum += longest;
        load_sum += load;
        after_sum += after;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["longest_ms"] = longest_sum / n;
    state.counters["load_ms"] = load_sum / n;
    state.counters["after_ms"] = after_sum / n;
}

void BM_LongestFrameChangingTheMap(benchmark::State& state) {
    double longest_sum = 0.0;
    for (auto _ : state) {
        game::Program program(
            {"--auto=host", "--bots=8", "--waitphase=1", "--hide=1", "--seek=1", "--time=600"},
            std::make_unique<tob::UdpNetwork>());
        if (!program.app().has_gl()) {
            state.SkipWithError("no GL context");
            return;
        }
        game::RoundStage::times(program.game()).result = 1.0;
        // The first round's map replaces the waiting one; the rounds after it change maps too.
        int round = program.game().round().round_id, changes = 0, since_change = LOAD_FRAMES;
        double longest = 0.0;
        for (int i = 0; i < MAX_FRAMES && (changes < CHANGES || since_change < LOAD_FRAMES); ++i) {
            const double t = timed_frame(program);
            if (program.game().round().round_id != round && changes < CHANGES) {
                round = program.game().round().round_id;
                ++changes;
                since_change = 0;
            }
            if (since_change < LOAD_FRAMES) longest = std::max(longest, t);
            ++since_change;
        }
        if (changes < CHANGES) {
            state.SkipWithError("the rounds did not change");
            return;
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

BENCHMARK(BM_LongestFrameChangingTheMap)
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
