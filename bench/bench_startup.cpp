// Start-up to the first drawn frame of the window, on the software renderer of SDL's offscreen
// driver. Run: build/bench_startup (the median is among the reported aggregates).
//
// BM_ProcessStartupToFirstFrame is what a player waits for: a fresh process each time, so the
// libraries' loading and the driver's first shader compiles are in it. The time ends when the
// child says its first frame is finished; its exit is not counted. ..._EmptyShaderCache is the
// same with the driver's shader cache and the game's data folder new and empty for each start,
// as on the first start after installing. The in-process ones repeat the start-up in one process, where those costs
// are paid only once.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tree.h"
#include "engine/net/udp_socket.h"
#include "engine/platform/app.h"
#include "game/shell/program.h"

extern char** environ;

namespace {

constexpr std::string_view CHILD_FLAG = "--startup-child";
const char* self_path = nullptr;

void finish_frame(tob::App& app) {
    app.frame();
    if (app.has_gl()) glFinish();
}

// One fresh process: from its start until it writes to the pipe that its first frame is finished.
// The seconds, or a negative number when it drew nothing.
double time_one_start(char** env) {
    int done[2];
    if (pipe(done) != 0) return -1.0;
    std::string flag(CHILD_FLAG);
    flag += "=" + std::to_string(done[1]);
    char* const child_argv[] = {const_cast<char*>(self_path), const_cast<char*>(flag.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, done[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self_path, &actions, nullptr, child_argv, env) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(done[1]);
    char said = 0;
    const bool drew = spawned && read(done[0], &said, 1) == 1 && said == 'y';
    const auto t1 = std::chrono::steady_clock::now();
    close(done[0]);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    if (!drew || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_ProcessStartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double t = time_one_start(environ);
        if (t < 0) {
            state.SkipWithError("the child drew nothing (no GL context?)");
            break;
        }
        state.SetIterationTime(t);
    }
}

// A first start: the driver's shader cache and the game's data folder are new and empty.
void BM_ProcessStartupToFirstFrame_EmptyShaderCache(benchmark::State& state) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("MESA_SHADER_CACHE_DIR=") &&
            !std::string_view(*e).starts_with("XDG_DATA_HOME="))
            vars.emplace_back(*e);
    for (auto _ : state) {
        std::string dir = (std::filesystem::temp_directory_path() / "tob_bench_first_start.XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            state.SkipWithError("could not make a folder for the start");
            break;
        }
        std::vector<std::string> own = vars;
        own.push_back("MESA_SHADER_CACHE_DIR=" + dir + "/shaders");
        own.push_back("XDG_DATA_HOME=" + dir + "/data");
        std::vector<char*> env;
        for (std::string& v : own) env.push_back(v.data());
        env.push_back(nullptr);
        const double t = time_one_start(env.data());
        std::filesystem::remove_all(dir);
        if (t < 0) {
            state.SkipWithError("the child drew nothing (no GL context?)");
            break;
        }
        state.SetIterationTime(t);
    }
}

// One start-up to the first frame; says so on the pipe `fd` and ends at once, as the measurement
// ends there.
int run_child(int fd) {
    game::Program program({}, std::make_unique<tob::UdpNetwork>());
    finish_frame(program.app());
    const char said = program.app().has_gl() ? 'y' : 'n';
    const bool told = write(fd, &said, 1) == 1;
    std::_Exit(told && said == 'y' ? 0 : 1);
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
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcessStartupToFirstFrame_EmptyShaderCache)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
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
    // A child has what its parent set below.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first.starts_with(CHILD_FLAG) && first.size() > CHILD_FLAG.size() + 1)
        return run_child(std::atoi(argv[1] + CHILD_FLAG.size() + 1));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // No settings file: the defaults, as on a first start, and the real one is left alone. What
    // the game remembers between starts stays in this folder.
    const auto data = std::filesystem::temp_directory_path() / "tob_bench_startup_data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    self_path = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
