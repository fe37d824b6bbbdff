#include <benchmark/benchmark.h>

#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/physics/collision_world.h"
#include "game/level/house.h"
#include "game/level/maps.h"

namespace {

// A fresh level of one map, as the world screen loads it: static part, then the round's props.
void BM_BuildLevel(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        tob::CollisionWorld world;
        tob::Tree tree;
        auto* house = tree.root()->add<game::House>(world);
        house->build_static(id);
        house->build_props(12345);
        benchmark::DoNotOptimize(house->props.data());
    }
    state.SetLabel(game::maps::name_of(id));
}
BENCHMARK(BM_BuildLevel)->DenseRange(0, game::maps::MAP_COUNT - 1)->Unit(benchmark::kMillisecond);

// A bot planning a move: a path between two random places of the map.
void BM_Path(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    tob::CollisionWorld world;
    tob::Tree tree;
    auto* house = tree.root()->add<game::House>(world);
    house->build_static(id);
    house->build_props(12345);
    tob::Pcg32 rng(99);
    for (auto _ : state) {
        const glm::vec3 a = house->random_place(rng), b = house->random_place(rng);
        benchmark::DoNotOptimize(house->path(a, b).data());
    }
    state.SetLabel(game::maps::name_of(id));
}
BENCHMARK(BM_Path)->DenseRange(0, game::maps::MAP_COUNT - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
