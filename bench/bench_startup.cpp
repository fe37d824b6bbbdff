// Start-up to the first drawn frame of the window, on the software renderer of SDL's offscreen
// driver. Run: build/bench_startup (the median is among the reported aggregates).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/tree.h"
#include "engine/platform/app.h"
#include "game/main_program.h"

namespace {

void finish_frame(tob::App& app) {
    app.frame();
    if (app.has_gl()) glFinish();
}

// What the game does from its first line: services, window and GL context, renderer and
// interface, the screen holder, one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        game::Program program({});
        finish_frame(program.app());
        if (!program.app().has_gl()) state.SkipWithError("no GL context: nothing was drawn");
    }
}

// The platform's share alone: SDL, the window, the context and one cleared frame.
void BM_WindowToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        tob::Tree tree;
        tob::App app(tree, {});
        app.open();
        finish_frame(app);
        if (!app.has_gl()) state.SkipWithError("no GL context: nothing was drawn");
    }
}

BENCHMARK(BM_StartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // No settings file: the defaults, as on a first start, and the real one is left alone.
    const auto data = std::filesystem::temp_directory_path() / "tob_bench_startup_data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
