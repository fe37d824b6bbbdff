// Start-up to the first drawn frame of the window, on the software renderer of SDL's offscreen
// driver. Run: build/bench_startup (the median is among the reported aggregates).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/platform/app.h"
#include "game/game.h"
#include "game/main.h"
#include "game/net.h"
#include "game/sfx.h"

namespace {

void finish_frame(tob::App& app) {
    app.frame();
    if (app.has_gl()) glFinish();
}

// What the game does from its first line: services, window and GL context, the screen holder, one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    // A settings file that does not exist: the defaults, as on a first start.
    const auto settings_dir = std::filesystem::temp_directory_path() / "tob_bench_startup_no_settings";
    for (auto _ : state) {
        tob::SystemClock clock;
        tob::MemoryNetwork transports(clock);
        game::Sfx sfx;
        tob::Tree tree;
        tob::App app(tree, {}, &clock);
        app.open();
        auto* net = tree.root()->add<game::Net>(transports, clock, settings_dir);
        tree.root()->add<game::Game>(*net);
        tree.root()->add<game::Main>(app, *net, game::Main::Screens{});
        finish_frame(app);
        if (!app.has_gl()) state.SkipWithError("no GL context: nothing was drawn");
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
