#include <benchmark/benchmark.h>

#include "game/catalog/props.h"

namespace {

// What the first round pays for the prop models: every part list turned into a merged mesh.
void BM_PropModelsBuildAll(benchmark::State& state) {
    std::size_t vertices = 0;
    for (auto _ : state)
        for (int t = 0; t < game::props::count(); ++t) {
            const tob::Mesh m = game::props::_merge(game::props::_parts(t));
            for (const tob::Surface& s : m.surfaces) vertices += s.vertices.size();
        }
    benchmark::DoNotOptimize(vertices);
}
BENCHMARK(BM_PropModelsBuildAll)->Unit(benchmark::kMillisecond);

// A cached model, as every placed prop and disguised pawn asks for it.
void BM_PropMeshCached(benchmark::State& state) {
    int t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::props::mesh(t));
        t = (t + 1) % game::props::count();
    }
}
BENCHMARK(BM_PropMeshCached);

}  // namespace

BENCHMARK_MAIN();
