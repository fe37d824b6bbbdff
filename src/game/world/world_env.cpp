/*
 * Gives the world screen its background, light and sun from a table of named looks, and makes its
 * short-lived particle bursts. setup() creates the environment and sun nodes once; apply_sky()
 * calls it if they are missing, then copies one table row onto them. The space look adds a node of
 * stars and a planet, freed at the next apply_sky(). The burst calls all end in one _particles(),
 * which asks a rate limiter first. Meshes and materials come from static caches, so shapes and
 * bursts share them.
 */
#include "game/world/world_env.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/primitives.h"
#include "engine/render/scene.h"
#include "game/colour.h"

namespace game {

namespace {

constexpr glm::vec3 WHITE{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 DAY_SUN_ANGLES{-60.0f, 30.0f, 0.0f};
constexpr glm::vec3 GROUND_BOTTOM{0.35f, 0.5f, 0.35f};

// "day" first: it is the look of every name not listed.
constexpr std::array<SkyPreset, 5> PRESETS{{
    {"day",
     false,
     {},
     {0.25f, 0.5f, 0.92f},
     {0.7f, 0.86f, 1.0f},
     {0.75f, 0.78f, 0.88f},
     0.5f,
     WHITE,
     0.9f,
     DAY_SUN_ANGLES,
     false},
    {"beach",
     false,
     {},
     {0.1f, 0.5f, 0.95f},
     {0.6f, 0.9f, 1.0f},
     {0.78f, 0.82f, 0.88f},
     0.42f,
     WHITE,
     0.8f,
     DAY_SUN_ANGLES,
     false},
    {"sunset",
     false,
     {},
     {0.22f, 0.2f, 0.45f},
     {1.0f, 0.55f, 0.3f},
     {0.75f, 0.6f, 0.62f},
     0.6f,
     {1.0f, 0.72f, 0.45f},
     0.85f,
     {-22.0f, 60.0f, 0.0f},
     false},
    {"snow",
     false,
     {},
     {0.62f, 0.7f, 0.8f},
     {0.9f, 0.92f, 0.96f},
     {0.8f, 0.84f, 0.92f},
     0.5f,
     {0.92f, 0.96f, 1.0f},
     0.65f,
     DAY_SUN_ANGLES,
     false},
    {"space",
     true,
     {0.01f, 0.01f, 0.04f},
     {0.25f, 0.5f, 0.92f},
     {0.7f, 0.86f, 1.0f},
     {0.55f, 0.6f, 0.78f},
     0.85f,
     {0.95f, 0.95f, 1.0f},
     0.85f,
     DAY_SUN_ANGLES,
     true},
}};

// Cached by the colour's hex text, so colours with the same text share one material made from the
// first of them. A caller that changed the result would recolour every shape that uses it.
tob::MaterialRef unshaded(glm::vec3 colour) {
    static std::map<std::string, tob::MaterialRef> cache;
    auto& m = cache[colours::hex_text(colour)];
    if (!m) {
        auto mat = std::make_shared<tob::Material>();
        mat->albedo = glm::vec4(colour, 1.0f);
        mat->unshaded = true;
        mat->cast_shadow = false;
        m = mat;
    }
    return m;
}

// One cached unshaded ellipsoid per colour, size and detail.
tob::MeshRef ellipsoid(glm::vec3 colour, float radius, float height, int segments, int rings) {
    static std::map<std::tuple<std::string, float, float, int, int>, tob::MeshRef> cache;
    auto& m = cache[{colours::hex_text(colour), radius, height, segments, rings}];
    if (!m) {
        auto mesh = std::make_shared<tob::Mesh>();
        tob::Surface s = tob::make_ellipsoid(radius, height, segments, rings);
        s.material = unshaded(colour);
        mesh->surfaces.push_back(std::move(s));
        m = mesh;
    }
    return m;
}

// A little eighth note: a round head, a stem and a flag, in one colour.
tob::MeshRef note_mesh() {
    constexpr glm::vec3 colour{0.75f, 0.55f, 1.0f};
    static tob::MeshRef m;
    if (m) return m;
    auto mesh = std::make_shared<tob::Mesh>();
    // All parts share one mesh and so one transform, which is why each part's place is added to
    // its vertices. With boxes centred on their origin, the stem runs from 0 to 0.9 and the flag
    // from 0.8 to 0.9, so their tops meet.
    auto part = [&](tob::Surface s, glm::vec3 at) {
        for (tob::Vertex& v : s.vertices) v.position += at;
        s.material = unshaded(colour);
        mesh->surfaces.push_back(std::move(s));
    };
    part(tob::make_ellipsoid(0.28f, 0.4f, 8, 4), {0.0f, 0.0f, 0.0f});
    part(tob::make_box({0.08f, 0.9f, 0.08f}), {0.24f, 0.45f, 0.0f});
    part(tob::make_box({0.3f, 0.1f, 0.08f}), {0.38f, 0.85f, 0.0f});
    m = mesh;
    return m;
}

tob::MeshInstance3D* add_shape(tob::Node* parent, tob::MeshRef mesh, glm::vec3 position, float scale = 1.0f) {
    auto* mi = parent->add<tob::MeshInstance3D>(std::move(mesh));
    mi->position = position;
    mi->scale = glm::vec3(scale);
    mi->cast_shadow = false;
    return mi;
}

float draw(tob::Pcg32& rng, float lo, float hi) {
    return static_cast<float>(rng.randf_range(lo, hi));
}

}  // namespace

const SkyPreset& WorldEnv::preset(std::string_view name) {
    for (const SkyPreset& p : PRESETS)
        if (p.name == name) return p;
    return PRESETS[0];
}

// May be called again: it reuses both nodes and puts the day look back on them, but leaves
// _sky_name and _space as they are. The shadow settings are made only here; apply_sky() keeps
// them.
void WorldEnv::setup() {
    if (!_env) _env = add<tob::WorldEnvironment>();
    _env->background = tob::Background::Sky;
    _env->sky.top_color = PRESETS[0].top;
    _env->sky.horizon_color = PRESETS[0].horizon;
    _env->sky.ground_horizon_color = PRESETS[0].horizon;
    _env->sky.ground_bottom_color = GROUND_BOTTOM;
    _env->ambient_color = PRESETS[0].ambient;
    _env->ambient_energy = PRESETS[0].ambient_energy;

    if (!_sun) _sun = add<tob::DirectionalLight3D>();
    _sun->rotation = glm::radians(DAY_SUN_ANGLES);
    _sun->color = WHITE;
    _sun->energy = 0.9f;
    _sun->shadow_enabled = true;
    _sun->shadow_cascades = 2;
    _sun->shadow_max_distance = 90.0f;
}

void WorldEnv::apply_sky(std::string_view name) {
    if (!_env) setup();
    if (_space) {
        _space->queue_free();
        // Cleared at once, since the node is freed later: space_extras() must not hand it out, nor
        // the next call free it again.
        _space = nullptr;
    }
    const SkyPreset& p = preset(name);
    _sky_name = std::string(p.name);
    _env->background = p.flat_background ? tob::Background::Color : tob::Background::Sky;
    _env->background_color = p.background;
    _env->sky.top_color = p.top;
    _env->sky.horizon_color = p.horizon;
    _env->sky.ground_horizon_color = p.horizon;
    _env->ambient_color = p.ambient;
    _env->ambient_energy = p.ambient_energy;
    _sun->color = p.sun_color;
    _sun->energy = p.sun_energy;
    _sun->rotation = glm::radians(p.sun_angles_deg);
    if (p.space_extras) _build_space();
}

// Seeded, so the sky is the same on every peer and every time the map loads.
void WorldEnv::_build_space() {
    tob::Pcg32 rng(SPACE_SEED);
    _space = add<tob::Node3D>();
    _space->name = "space";
    const tob::MeshRef star = ellipsoid({1.0f, 1.0f, 0.95f}, 0.9f, 1.8f, 6, 3);
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Separate declarations fix the order of the draws; as arguments of one call their order
        // would be unspecified and could differ between compilers. The lowest y, 0.02, keeps stars
        // above the horizon and the vector from having zero length when it is normalised.
        const float x = draw(rng, -1.0f, 1.0f), y = draw(rng, 0.02f, 1.0f), z = draw(rng, -1.0f, 1.0f);
        const float scale = draw(rng, 0.5f, 1.6f);
        add_shape(_space, star, glm::normalize(glm::vec3(x, y, z)) * 380.0f, scale);
    }
    const glm::vec3 planet_at(160.0f, 70.0f, -300.0f);
    add_shape(_space, ellipsoid({0.2f, 0.45f, 0.95f}, 70.0f, 140.0f, 48, 24), planet_at);
    // These draws follow four for each star, so a change of STAR_COUNT also moves the patches.
    // Their centres lie 58 units from the planet's, on the side facing the origin: a patch of
    // radius 16 straight along z reaches 58 + 16 = 74, past the planet's 70.
    for (int k = 0; k < 5; ++k) {
        const float r = draw(rng, 16.0f, 28.0f);
        const float x = draw(rng, -0.8f, 0.2f), y = draw(rng, -0.6f, 0.7f);
        const glm::vec3 colour = k < 3 ? glm::vec3(0.25f, 0.65f, 0.3f) : WHITE;
        add_shape(_space, ellipsoid(colour, r, 1.2f * r, 24, 12),
                  planet_at + glm::normalize(glm::vec3(x, y, 1.0f)) * 58.0f);
    }
}

// The last number here is the particle's size, but in the other overload it is the spread in
// degrees. Only the third argument, colour or mesh, decides which one a call reaches.
tob::ParticleBurst3D* WorldEnv::_particles(glm::vec3 position, int amount, glm::vec3 colour, float speed,
                                           float gravity, double lifetime, float size) {
    return _particles(position, amount, ellipsoid(colour, size, 2.0f * size, 8, 4), speed, gravity, lifetime);
}

tob::ParticleBurst3D* WorldEnv::_particles(glm::vec3 position, int amount, tob::MeshRef mesh, float speed,
                                           float gravity, double lifetime, float spread_deg) {
    tob::Node* parent = fx ? fx : this;
    // Taken before the node is made, so a refused burst adds nothing to the tree. Outside a tree
    // the limiter is given time 0.
    if (!_bursts.take(tree() ? tree()->time() : 0.0)) return nullptr;
    auto* b = parent->add<tob::ParticleBurst3D>();
    b->mesh = std::move(mesh);
    b->position = position;
    b->amount = amount;
    b->lifetime = lifetime;
    b->explosiveness = 0.9f;
    b->direction = {0.0f, 1.0f, 0.0f};
    b->spread_deg = spread_deg;
    b->initial_velocity_min = speed * 0.5f;
    b->initial_velocity_max = speed;
    b->gravity = {0.0f, gravity, 0.0f};
    b->restart();
    // Half a second past the lifetime lets the last particles finish: a poof goes after 0.7 + 0.5
    // = 1.2 seconds. A caller must not use the returned pointer beyond that.
    b->create_timer(lifetime + 0.5, [b] { b->queue_free(); });
    return b;
}

tob::ParticleBurst3D* WorldEnv::poof(glm::vec3 position, glm::vec3 colour) {
    return _particles(position, 30, colour, 12.0f, -6.0f, 0.7, 0.45f);
}

tob::ParticleBurst3D* WorldEnv::notes(glm::vec3 position) {
    // Up and a little apart: a handful rising out of the whistler.
    return _particles(position, 6, note_mesh(), 5.0f, 2.0f, 1.4, 70.0f);
}

tob::ParticleBurst3D* WorldEnv::sparkle(glm::vec3 position) {
    return _particles(position, 24, {1.0f, 0.95f, 0.3f}, 6.0f, 4.0f, 1.6, 0.25f);
}

// Takes two bursts from the limiter, so near the ceiling the first colour can appear without the
// second.
void WorldEnv::confetti(glm::vec3 position) {
    _particles(position, 80, {1.0f, 0.5f, 0.8f}, 26.0f, -25.0f, 2.5, 0.3f);
    _particles(position, 60, {0.4f, 0.8f, 1.0f}, 24.0f, -25.0f, 2.5, 0.3f);
}

std::unique_ptr<tob::Camera3D> make_topdown_camera(const maps::Rect& bounds) {
    auto cam = std::make_unique<tob::Camera3D>();
    const glm::vec2 c = bounds.centre();
    cam->projection = tob::Projection::Orthographic;
    cam->position = {c.x, 150.0f, c.y};
    cam->rotation = {glm::radians(-90.0f), 0.0f, 0.0f};
    cam->far_plane = 400.0f;
    // The depth is turned into the width it needs at 16:9, and the larger one wins: 100 wide and
    // 90 deep gives max(100, 160) * 0.6 = 96.
    cam->ortho_size = std::max(bounds.width, bounds.depth * 16.0f / 9.0f) * 0.6f;
    return cam;
}

}  // namespace game
