// CPU cost of the in-round HUD with 24 participants during seeking: its per-frame update (texts,
// colours, visibility, the message fade and, every half second, the scoreboard), the same frame
// with layout and tessellation into the canvas, and one scoreboard rebuild on its own. The update
// should stay under 1 % of a 16.7 ms frame. Run: build/bench_hud
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/ui/ui_root.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/hud.h"
#include "support/round_stage.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Round {
    tob::FakeClock clock;
    tob::MemoryNetwork network{clock};
    tob::Tree tree;
    game::Profile profile{std::filesystem::temp_directory_path() / "tob_bench_hud_settings"};
    game::Net* net = tree.root()->add<game::Net>(network, clock, profile);
    game::Game* game = tree.root()->add<game::Game>(*net);
    game::Sfx sfx;
    tob::UiRoot ui{tree};
    tob::Canvas canvas;
    game::Hud* hud = nullptr;

    Round() {
        ui.set_window_size({1920, 1080});
        for (int i = 0; i < 16; ++i)
            game::RoundStage::round(*game).participants[i == 0 ? net->my_id() : 100 + i] = {
                "플레이어" + std::to_string(i), i % 8, false, i % 3 == 0 ? game::SEEKER : game::HIDER, i % 5};
        for (int i = 0; i < game::MAX_BOTS; ++i)
            game::RoundStage::round(*game).participants[game::BOT_BASE + i] = {game::BOT_NAMES[size_t(i)], 0,
                                                                               true, game::HIDER, i % 4};
        game::RoundStage::round(*game).phase = game::SEEK;
        game::RoundStage::round(*game).phase_end = net->server_time() + 120.0;
        hud = tree.root()->add<game::Hud>(game::Services{*net, *game, profile, &sfx},
                                          std::make_unique<game::TouchControls>(false));
        hud->show_message("찾기 시작!", glm::vec4(1.0f, 0.9f, 0.4f, 1.0f), 2.5);
        frame();
    }
    void frame() {
        clock.advance_sec(FRAME);
        tree.step(FRAME);
        ui.update();
        canvas.clear();
        ui.draw(canvas);
    }
};

void BM_HudUpdate(benchmark::State& state) {
    Round r;
    for (auto _ : state) {
        r.hud->process(FRAME);
        // What a rebuild queued for freeing goes at the end of the frame, as in the game.
        state.PauseTiming();
        r.tree.step(0.0);
        state.ResumeTiming();
    }
}

void BM_HudFrameWithLayoutAndDrawing(benchmark::State& state) {
    Round r;
    for (auto _ : state) r.frame();
    size_t vertices = 0;
    for (const auto& b : r.canvas.batches()) vertices += b.vertices.size();
    state.counters["vertices"] = double(vertices);
}

void BM_HudScoreboardRebuild24(benchmark::State& state) {
    Round r;
    for (auto _ : state) {
        r.hud->refresh_board();
        state.PauseTiming();
        r.tree.step(0.0);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(r.game->round().participants.size());
}

}  // namespace

BENCHMARK(BM_HudUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameWithLayoutAndDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudScoreboardRebuild24)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
