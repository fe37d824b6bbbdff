// Start-up to the first drawn frame of the window, on the software renderer of SDL's offscreen
// driver. Run: build/bench_startup (the median is among the reported aggregates).
//
// BM_ProcessStartupToFirstFrame is what a player waits for: a fresh process each time, so the
// libraries' loading and the driver's first shader compiles are in it. The in-process ones repeat
// the start-up in one process, where those costs are paid only once.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/tree.h"
#include "engine/net/udp_socket.h"
#include "engine/platform/app.h"
#include "game/shell/program.h"

extern char** environ;

namespace {

constexpr const char* CHILD_FLAG = "--startup-child";
const char* self_path = nullptr;

void finish_frame(tob::App& app) {
    app.frame();
    if (app.has_gl()) glFinish();
}

void BM_ProcessStartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        char* const child_argv[] = {const_cast<char*>(self_path), const_cast<char*>(CHILD_FLAG), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self_path, nullptr, nullptr, child_argv, environ) != 0) {
            state.SkipWithError("could not start the child process");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child drew nothing (no GL context?)");
            break;
        }
    }
}

// One start-up to the first frame; the process ends at once, as the measurement ends there.
int run_child() {
    game::Program program({}, std::make_unique<tob::UdpNetwork>());
    finish_frame(program.app());
    std::_Exit(program.app().has_gl() ? 0 : 1);
}

// What the game does from its first line: services, window and GL context, renderer and
// interface, the screen holder, one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        game::Program program({}, std::make_unique<tob::UdpNetwork>());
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

BENCHMARK(BM_ProcessStartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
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
    if (argc > 1 && std::strcmp(argv[1], CHILD_FLAG) == 0) return run_child();
    self_path = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
