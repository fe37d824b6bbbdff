// CPU cost of the interface without a GPU: building the menu screen, one idle menu frame (update,
// layout and tessellation into the canvas), and drawing the touch controls. The menu benchmark
// also counts the glyphs rasterised for its first frame: glyphs are made on demand, so that is all
// that start-up rasterises. Run: build/bench_ui
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/text/font.h"
#include "engine/ui/ui_root.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/menu.h"
#include "game/ui/touch_controls.h"
#include "game/ui/ui.h"

namespace {

struct Services {
    tob::FakeClock clock;
    tob::MemoryNetwork network{clock};
    tob::Tree tree;
    game::Profile profile{std::filesystem::temp_directory_path() / "tob_bench_ui_settings"};
    game::Net* net = tree.root()->add<game::Net>(network, clock, profile);
    game::Game* game = tree.root()->add<game::Game>(*net);
    game::Sfx sfx;
    game::Services services{*net, *game, profile, &sfx};
    tob::UiRoot ui{tree};
    tob::Canvas canvas;

    void frame() {
        tree.step(1.0 / 60);
        ui.update();
        canvas.clear();
        ui.draw(canvas);
    }
};

void BM_MenuBuildAndFirstFrame(benchmark::State& state) {
    Services s;
    s.ui.set_window_size({1920, 1080});
    tob::Font* font = game::ui::theme()->font.get();
    // The benchmark runs this function more than once, and glyphs stay made: count at the first run.
    static double first_screen_glyphs = -1.0;
    size_t glyphs_before = font ? font->glyphs_rasterised() : 0;
    for (auto _ : state) {
        auto* menu = s.tree.root()->add<game::Menu>(s.services);
        s.frame();
        if (first_screen_glyphs < 0.0 && font)
            first_screen_glyphs = double(font->glyphs_rasterised() - glyphs_before);
        state.PauseTiming();
        menu->queue_free();
        s.tree.step(0.0);
        state.ResumeTiming();
    }
    state.counters["first_screen_glyphs"] = first_screen_glyphs;
}

void BM_MenuIdleFrame(benchmark::State& state) {
    Services s;
    s.ui.set_window_size({1920, 1080});
    s.tree.root()->add<game::Menu>(s.services);
    s.frame();
    for (auto _ : state) s.frame();
    size_t vertices = 0;
    for (const auto& b : s.canvas.batches()) vertices += b.vertices.size();
    state.counters["vertices"] = double(vertices);
}

void BM_TouchControlsDraw(benchmark::State& state) {
    Services s;
    auto* layer = s.tree.root()->add<tob::UiLayer>(5);
    layer->root()->theme = game::ui::theme();
    auto* touch = layer->root()->add<game::TouchControls>(true);
    touch->action_text = "변신|의자";
    s.frame();
    for (auto _ : state) {
        s.canvas.clear();
        s.ui.draw(s.canvas);
        benchmark::DoNotOptimize(s.canvas.batches().data());
    }
}

BENCHMARK(BM_MenuBuildAndFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchControlsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
