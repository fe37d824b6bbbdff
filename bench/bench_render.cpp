// Renderer cost per frame: draw calls, CPU time to submit a frame, and whole frames at 1280 x 720
// (glFinish included), for a field of boxes and for every prop model placed several times, both
// under a shadowed sun and a sky. Also start-up: renderer creation to the first finished frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/tree.h"
#include "engine/render/environment.h"
#include "engine/render/headless_gl.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/scene.h"
#include "game/catalog/props.h"
#include "game/identity.h"
#include "game/world/world_env.h"
#include "render_frames.h"

namespace {

constexpr glm::ivec2 SIZE{1280, 720};

tob::HeadlessGl* context() {
    static std::unique_ptr<tob::HeadlessGl> gl = tob::HeadlessGl::create(SIZE);
    return gl.get();
}

// A day-lit world seen from a third-person height, looking across the field.
void add_world(tob::Tree& tree) {
    auto* env = tree.root()->add<game::WorldEnv>();
    env->setup();
    env->apply_sky("day");
    auto* cam = tree.root()->add<tob::Camera3D>();
    cam->position = {0, 9, 24};
    cam->rotation = {glm::radians(-18.0f), 0, 0};
    cam->make_current();
    auto ground = std::make_shared<tob::Mesh>();
    ground->surfaces.push_back(tob::make_box({200, 1, 200}));
    auto m = std::make_shared<tob::Material>();
    m->albedo = {0.55f, 0.7f, 0.45f, 1};
    ground->surfaces.back().material = m;
    tree.root()->add<tob::MeshInstance3D>(ground)->position = {0, -0.5f, 0};
}

// 520 boxes in 26 colours: 26 mesh and material pairs.
void add_boxes(tob::Tree& tree) {
    std::vector<tob::MeshRef> meshes;
    for (int c = 0; c < 26; ++c) {
        auto mesh = std::make_shared<tob::Mesh>();
        mesh->surfaces.push_back(tob::make_box({1.6f, 1.6f, 1.6f}));
        auto mat = std::make_shared<tob::Material>();
        mat->albedo = {0.3f + 0.02f * c, 0.8f - 0.02f * c, 0.5f, 1};
        mat->roughness = 0.6f;
        mesh->surfaces.back().material = mat;
        meshes.push_back(mesh);
    }
    for (int i = 0; i < 520; ++i) {
        auto* b = tree.root()->add<tob::MeshInstance3D>(meshes[i % 26]);
        b->position = {float(i % 26) * 3.0f - 39.0f, 0.8f + float(i % 3), float(i / 26) * -3.0f + 12.0f};
        b->rotation.y = float(i) * 0.37f;
    }
}

// Every prop model, six of each, in rows.
void add_props(tob::Tree& tree) {
    const int n = game::props::count();
    for (int k = 0; k < n * 6; ++k) {
        auto* p = tree.root()->add_child(game::props::instance(k % n));
        static_cast<tob::Node3D*>(p)->position = {float(k % 24) * 3.5f - 42.0f, 0,
                                                  float(k / 24) * -3.5f + 12.0f};
    }
}

template <void (*Fill)(tob::Tree&)>
void frames(benchmark::State& state, bool finish) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    game::use_game_font();
    auto renderer = tob::Renderer::create();
    tob::Tree tree;
    add_world(tree);
    Fill(tree);
    const tob::FrameDesc f{tree.root(), SIZE};
    time_frames(state, *renderer, f, finish);
}

void BM_BoxesSubmit(benchmark::State& s) {
    frames<add_boxes>(s, false);
}
void BM_BoxesFrame1280x720(benchmark::State& s) {
    frames<add_boxes>(s, true);
}
void BM_PropsSubmit(benchmark::State& s) {
    frames<add_props>(s, false);
}
void BM_PropsFrame1280x720(benchmark::State& s) {
    frames<add_props>(s, true);
}

// The renderer's own CPU work per frame before any GL call: walking the tree, grouping by mesh and
// material.
template <void (*Fill)(tob::Tree&)>
void collect(benchmark::State& state) {
    tob::Tree tree;
    add_world(tree);
    Fill(tree);
    tob::SceneCollector collector;
    tob::WorldFrame wf;
    for (auto _ : state) {
        collector.collect(tree.root(), wf);
        benchmark::DoNotOptimize(wf.groups.data());
    }
    state.counters["groups"] = static_cast<double>(wf.groups.size());
}
void BM_BoxesCollect(benchmark::State& s) {
    collect<add_boxes>(s);
}
void BM_PropsCollect(benchmark::State& s) {
    collect<add_props>(s);
}

// From no renderer to the first finished frame of the box field: shader builds, uploads, one frame.
void BM_FirstFrame(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    tob::Tree tree;
    add_world(tree);
    add_boxes(tree);
    for (auto _ : state) {
        game::use_game_font();
        auto renderer = tob::Renderer::create();
        renderer->draw({tree.root(), SIZE});
        glFinish();
    }
}

BENCHMARK(BM_BoxesSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesFrame1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropsSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropsFrame1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxesCollect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PropsCollect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
