#include <benchmark/benchmark.h>

#include "engine/core/tree.h"
#include "game/pawns/avatar.h"

namespace {

// Building a figure (a pawn spawning, the menu preview switching character) once the caches are warm.
void BM_AvatarSetup(benchmark::State& state) {
    game::Avatar a;
    int ch = 0;
    for (auto _ : state) {
        a.setup(ch++);
        benchmark::DoNotOptimize(a.child_count());
    }
}
BENCHMARK(BM_AvatarSetup)->Unit(benchmark::kMicrosecond);

// One frame of poses for a full game's worth of walking figures (16 players and 8 bots).
void BM_AvatarPoseFrame(benchmark::State& state) {
    tob::Tree tree;
    for (int i = 0; i < 24; ++i) {
        auto* a = tree.root()->add<game::Avatar>();
        a->setup(i);
        a->anim = game::Avatar::WALK;
    }
    for (auto _ : state) tree.step(1.0 / 60.0);
}
BENCHMARK(BM_AvatarPoseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
