// The school map with all its props under its sky and shadowed sun, seen from above as the debug
// view shows it, from the third-person camera at the hider spawn, and on every map from the
// third-person camera zoomed out as far as it goes: draw calls, the CPU time of submitting a
// frame, and whole frames at 1280 x 720 (glFinish included). Also start-up: from no
// level and no renderer to the first finished frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/tree.h"
#include "engine/physics/collision_world.h"
#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "game/identity.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/camera_rig.h"
#include "game/shell/picture.h"
#include "game/world/world_env.h"
#include "render_frames.h"

namespace {

constexpr glm::ivec2 SIZE{1280, 720};
constexpr int SCHOOL = 1;

tob::HeadlessGl* context() {
    static std::unique_ptr<tob::HeadlessGl> gl = tob::HeadlessGl::create(SIZE);
    return gl.get();
}

enum class View { Topdown, ThirdPerson, FarthestZoom };

struct Level {
    tob::Tree tree;
    tob::CollisionWorld physics;
    game::House* house = nullptr;

    explicit Level(View view, int map = SCHOOL) {
        auto* env = tree.root()->add<game::WorldEnv>();
        env->setup();
        house = tree.root()->add<game::House>(physics);
        house->build_static(map);
        house->build_props(12345);
        env->apply_sky(house->def->sky.value_or("day"));
        tob::Camera3D* cam = nullptr;
        if (view == View::Topdown) {
            cam =
                static_cast<tob::Camera3D*>(tree.root()->add_child(game::make_topdown_camera(house->bounds)));
        } else if (view == View::ThirdPerson) {
            // The camera rig's rest pose: 16 units behind and above a pivot 4.2 units over the spawn.
            cam = arm_camera(house->def->hider_spawn, -0.32f, 16.0f);
        } else {
            // The rig's arm at its longest, the camera on the map's edge, tilted to look across all of it.
            const float pitch = -0.6f, dist = game::CameraRig::DIST_MAX;
            const game::maps::Rect& b = house->bounds;
            cam = arm_camera({b.centre().x, b.z + b.depth - std::cos(pitch) * dist}, pitch, dist);
            cam->far_plane = 1500.0f;
        }
        cam->make_current();
        tree.step(0.0);
    }

    // A camera at the end of the rig's arm, `dist` behind and above a pivot over `ground`.
    tob::Camera3D* arm_camera(glm::vec2 ground, float pitch, float dist) {
        auto* cam = tree.root()->add<tob::Camera3D>();
        cam->position = glm::vec3(ground.x, game::CameraRig().height, ground.y) +
                        glm::vec3(0.0f, -std::sin(pitch) * dist, std::cos(pitch) * dist);
        cam->rotation = {pitch, 0.0f, 0.0f};
        return cam;
    }
};

void frames(benchmark::State& state, View view, bool finish, int map = SCHOOL) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    game::use_game_font();
    auto renderer = tob::Renderer::create();
    Level level(view, map);
    const tob::FrameDesc f{level.tree.root(), SIZE};
    time_frames(state, *renderer, f, finish);
}

void BM_SchoolTopdownSubmit(benchmark::State& s) {
    frames(s, View::Topdown, false);
}
void BM_SchoolTopdownFrame1280x720(benchmark::State& s) {
    frames(s, View::Topdown, true);
}
void BM_SchoolThirdPersonSubmit(benchmark::State& s) {
    frames(s, View::ThirdPerson, false);
}
void BM_SchoolThirdPersonFrame1280x720(benchmark::State& s) {
    frames(s, View::ThirdPerson, true);
}
// The third-person camera zoomed out as far as it goes, on the map given by index.
void BM_FarthestZoomFrame1280x720(benchmark::State& s) {
    frames(s, View::FarthestZoom, true, static_cast<int>(s.range(0)));
    s.SetLabel(game::maps::name_of(static_cast<int>(s.range(0))));
}

// Whole frames from the hider spawn at each picture quality of "설정" (0 낮음, 1 보통, 2 높음), as a
// desktop gets them: what the lighter picture buys on a slow machine.
void BM_SchoolThirdPersonQuality1280x720(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    game::use_game_font();
    auto renderer = tob::Renderer::create();
    const game::Picture p = game::picture_for(game::Quality(state.range(0)), 1.0f);
    renderer->shadow_resolution = p.shadow_resolution;
    Level level(View::ThirdPerson);
    tob::FrameDesc f{level.tree.root(), SIZE};
    f.render_scale = p.render_scale;
    time_frames(state, *renderer, f, true);
    state.counters["render_scale"] = p.render_scale;
    state.counters["shadow_texels"] = p.shadow_resolution;
}

// The level built, the renderer made (shaders compiled), everything uploaded and one frame done.
void BM_SchoolFirstFrame(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        Level level(View::ThirdPerson);
        game::use_game_font();
        auto renderer = tob::Renderer::create();
        renderer->draw({level.tree.root(), SIZE});
        glFinish();
    }
}

BENCHMARK(BM_SchoolTopdownSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolTopdownFrame1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolThirdPersonSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolThirdPersonFrame1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarthestZoomFrame1280x720)
    ->DenseRange(0, game::maps::MAP_COUNT - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolThirdPersonQuality1280x720)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
