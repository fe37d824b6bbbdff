// What the in-round camera shows, measured with rays against the level as the game builds it:
// how much fence a corner seeker start puts into the lower third of its first frame, how often the
// player's upper body is hidden from the camera along the bots' paths, and how many name labels
// are drawn while a wall hides their pawn. Each benchmark runs its measurement once and reports it
// in counters; the time it takes is of no interest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/physics/collision_body.h"
#include "engine/render/scene.h"
#include "game/collision_layers.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/player_local.h"
#include "game/pawns/remote_pawn.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/world/world.h"
#include "support/round_stage.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr glm::ivec2 VIEW{1280, 720};
// Rays through every STRIDE-th pixel of the lower third.
constexpr int STRIDE = 8;
constexpr int SAMPLES_PER_MAP = 200;
constexpr float SAMPLE_SPACING = 5.0f;
constexpr float STAND_ROOM = 1.0f;
// Heights of the upper body above an avatar's feet, and of what of a pawn may show above a wall.
constexpr float UPPER_BODY[] = {2.8f, 3.8f, 4.8f};
constexpr float PAWN_POINTS[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};

// The direction of the ray through pixel (px, py) of a camera placed by `world`.
glm::vec3 pixel_ray(const glm::mat4& world, float fov_deg, glm::vec2 px) {
    const float t = std::tan(glm::radians(fov_deg) * 0.5f);
    const float aspect = float(VIEW.x) / float(VIEW.y);
    const float x = (2.0f * px.x / float(VIEW.x) - 1.0f) * t * aspect;
    const float y = (1.0f - 2.0f * px.y / float(VIEW.y)) * t;
    return glm::normalize(glm::vec3(world * glm::vec4(x, y, -1.0f, 0.0f)));
}

bool on_fence(const game::House& h, const glm::vec3& p) {
    const game::maps::Rect& r = h.bounds;
    constexpr float NEAR = 0.75f;
    return std::abs(p.x - r.x) < NEAR || std::abs(p.x - (r.x + r.width)) < NEAR ||
           std::abs(p.z - r.z) < NEAR || std::abs(p.z - (r.z + r.depth)) < NEAR;
}

// The share of the lower third of the frame whose first solid thing is the fence.
double fence_share(const game::House& h, const tob::CollisionWorld& world, const tob::Camera3D& cam) {
    const glm::mat4 m = cam.global_transform();
    const glm::vec3 eye = glm::vec3(m[3]);
    int rays = 0, fence = 0;
    for (int py = VIEW.y * 2 / 3 + STRIDE / 2; py < VIEW.y; py += STRIDE)
        for (int px = STRIDE / 2; px < VIEW.x; px += STRIDE) {
            ++rays;
            const glm::vec3 dir = pixel_ray(m, cam.fov_deg, {float(px), float(py)});
            auto hit = world.ray(eye, eye + dir * 400.0f, game::LAYER_PROPS | game::LAYER_LEVEL);
            fence += hit && on_fence(h, hit->position) && hit->body &&
                     hit->body->collision_layer() == game::LAYER_LEVEL;
        }
    return double(fence) / double(rays);
}

// Every seeker start of rounds of one and of two seekers on every map, three prop layouts each,
// placed and turned as a round's start does it.
void BM_CornerSeekerFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        int starts = 0, with_fence = 0;
        double worst = 0.0, total = 0.0;
        for (int m = 0; m < game::maps::count(); ++m) {
            tob::CollisionWorld world;
            tob::Tree tree;
            auto* house = tree.root()->add<game::House>(world);
            house->build_static(m);
            auto* player = tree.root()->add<tob::Node3D>();
            auto* rig = tree.root()->add<game::CameraRig>(&world);
            rig->target = player;
            // As the world fits its camera to the level.
            const game::maps::Rect& b = house->bounds;
            rig->keep_within = std::make_pair(glm::vec2(b.x, b.z), glm::vec2(b.x + b.width, b.z + b.depth));
            for (int64_t seed : {12345, 8, 777}) {
                house->build_props(seed);
                tree.step(FRAME);
                for (auto [hiders, seekers] : {std::pair{4, 1}, std::pair{12, 2}}) {
                    const game::SpawnSlots& s = house->spawn_slots(hiders, seekers);
                    for (const glm::vec3& p : s.seekers) {
                        std::vector<glm::vec3> others;
                        for (const auto* list : {&s.hiders, &s.seekers})
                            for (const glm::vec3& o : *list)
                                if (o != p) others.push_back(o);
                        rig->yaw = rig->open_heading(p, game::PlayerLocal::SEEKER_HEADING, others);
                        player->position = p;
                        rig->snap();
                        const double share = fence_share(*house, world, *rig->camera());
                        ++starts;
                        with_fence += share > 0.0;
                        worst = std::max(worst, share);
                        total += share;
                    }
                }
            }
        }
        state.counters["starts"] = starts;
        state.counters["starts_with_fence_low"] = with_fence;
        state.counters["fence_low_worst_pct"] = worst * 100.0;
        state.counters["fence_low_mean_pct"] = total / starts * 100.0;
    }
}
BENCHMARK(BM_CornerSeekerFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// A host's world in the seeking phase with `others` remote hiders, as a test peer makes one.
struct Session {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tob_bench_views_" + std::to_string(::getpid()));
    tob::FakeClock clock;
    tob::MemoryNetwork network{clock};
    game::Profile profile{dir};
    tob::Tree tree;
    game::Net* net;
    // Outside the tree, so the round stands still: no rules run that would end it or start another.
    std::unique_ptr<game::Game> rules;
    game::World* world = nullptr;

    Session(int map, int others) {
        clock.set_usec(1'000'000'000);
        net = tree.root()->add<game::Net>(network, clock, profile);
        net->game_port = 31910;
        rules = std::make_unique<game::Game>(*net);
        net->host_game();
        game::Round& r = game::RoundStage::round(*rules);
        r.map_id = map;
        r.map_seed = 4242 + map;
        r.participants[1] = game::Participant{"방장", 0, false, game::SEEKER, 0};
        for (int i = 0; i < others; ++i)
            r.participants[100 + i] = game::Participant{"친구", i % 8, false, game::HIDER, 0};
        r.phase = game::SEEK;
        r.phase_end = net->server_time() + 1e6;
        r.round_id = 1;
        world = tree.root()->add<game::World>(game::Services{*net, *rules, profile});
        world->me()->frozen = false;
        // The round starts in the first frames.
        for (int i = 0; i < 10; ++i) step();
    }
    void step() {
        clock.advance_sec(FRAME);
        tree.step(FRAME);
    }
    ~Session() {
        world->queue_free();
        step();
        std::filesystem::remove_all(dir);
    }
};

struct Sample {
    glm::vec3 pos;
    float heading;  // walking along the path
};

// Points every few units along bots' walks between random places of the level.
std::vector<Sample> path_samples(const game::House& h, uint64_t seed) {
    tob::Pcg32 rng(seed);
    std::vector<Sample> out;
    glm::vec3 from = h.random_place(rng);
    for (int walk = 0; out.size() < size_t(SAMPLES_PER_MAP) && walk < 500; ++walk) {
        const glm::vec3 to = h.random_place(rng);
        glm::vec3 a = from;
        for (const glm::vec3& b : h.path(from, to)) {
            const glm::vec2 leg{b.x - a.x, b.z - a.z};
            const float len = glm::length(leg);
            for (float s = 0.0f; s < len && out.size() < size_t(SAMPLES_PER_MAP); s += SAMPLE_SPACING) {
                const glm::vec3 p = a + (b - a) * (s / len);
                // Where an avatar fits: a path may graze a prop's corner.
                if (h.room_at(p) < STAND_ROOM) continue;
                out.push_back({glm::vec3(p.x, 0.3f, p.z), std::atan2(-leg.x, -leg.y)});
            }
            a = b;
        }
        from = to;
    }
    return out;
}

// Whether the segment from the eye to `p` meets something drawn solid: the level, or a prop, pawn
// or the ground that the camera fade leaves more than half there.
bool solid(const tob::CollisionBody3D* b) {
    return !b || b->collision_layer() == game::LAYER_LEVEL || b->fade < 0.5f;
}

bool blocked(const tob::CollisionWorld& world, const glm::vec3& eye, const glm::vec3& p) {
    // A ray that starts inside a box does not see it: a camera inside a solid model sees nothing.
    const auto inside = world.contacts(tob::CollisionShape::box(glm::vec3(0.1f)), eye, 0.0f,
                                       game::LAYER_PROPS | game::LAYER_LEVEL);
    for (const auto& c : inside)
        if (solid(c.body)) return true;
    glm::vec3 from = eye;
    for (int k = 0; k < 8; ++k) {
        auto hit = world.ray(from, p, game::LAYER_PROPS | game::LAYER_LEVEL);
        if (!hit) return false;
        if (solid(hit->body)) return true;
        from = hit->position + glm::normalize(p - eye) * 0.05f;
    }
    return true;
}

// Whether the player's upper body is hidden from the camera with the rig turned to `heading`, a
// few frames after the player was put at `at` (it settles on the floor; the arm and fades follow).
bool upper_body_hidden(Session& s, const glm::vec3& at, float heading) {
    s.world->me()->teleport(at);
    s.world->cam()->yaw = heading;
    s.world->cam()->snap();
    for (int i = 0; i < 3; ++i) s.step();
    const glm::vec3 feet = s.world->me()->global_position();
    const glm::vec3 eye = s.world->cam()->camera()->global_position();
    for (float h : UPPER_BODY)
        if (!blocked(s.world->collision(), eye, feet + glm::vec3(0, h, 0))) return false;
    return true;
}

// The local player walks the bots' paths with the camera behind it (and, apart, turned to each of
// eight headings, as a player standing still looks around): how often its upper body is hidden
// from the camera.
void BM_UpperBodyHiddenOnPaths(benchmark::State& state) {
    constexpr int HEADINGS = 8;
    for (auto _ : state) {
        int samples = 0, hidden = 0, around = 0, hidden_around = 0;
        for (int m = 0; m < game::maps::count(); ++m) {
            Session s(m, 0);
            int hidden_here = 0;
            for (const Sample& p : path_samples(*s.world->house(), 77 + uint64_t(m))) {
                ++samples;
                hidden_here += upper_body_hidden(s, p.pos, p.heading);
                for (int k = 0; k < HEADINGS; ++k) {
                    ++around;
                    hidden_around +=
                        upper_body_hidden(s, p.pos, p.heading + float(k) * 6.2831853f / HEADINGS);
                }
            }
            hidden += hidden_here;
            state.counters["hidden_pct_" + game::maps::name_of(m)] = hidden_here * 100.0 / SAMPLES_PER_MAP;
        }
        state.counters["samples"] = samples;
        state.counters["hidden_pct"] = hidden * 100.0 / samples;
        state.counters["hidden_any_heading_pct"] = hidden_around * 100.0 / around;
    }
}
BENCHMARK(BM_UpperBodyHiddenOnPaths)->Iterations(1)->Unit(benchmark::kMillisecond);

bool label_drawn(const game::PawnVisual& v) {
    if (!v.label || v.label->text.empty() || v.label->modulate.a <= 0.0f) return false;
    for (const tob::Node* n = v.label; n; n = n->parent())
        if (!n->visible) return false;
    return true;
}

// A seeker walks the bots' paths among undisguised hiders standing on other points of them: of the
// hiders a wall hides from the camera, how many still show their names.
void BM_LabelsBehindWalls(benchmark::State& state) {
    constexpr int OTHERS = 6;
    for (auto _ : state) {
        int hidden = 0, drawn_hidden = 0, seen = 0, drawn_seen = 0;
        for (int m = 0; m < game::maps::count(); ++m) {
            Session s(m, OTHERS);
            const std::vector<Sample> samples = path_samples(*s.world->house(), 500 + uint64_t(m));
            for (size_t i = 0; i < samples.size(); i += 4) {
                s.world->me()->teleport(samples[i].pos);
                s.world->cam()->yaw = samples[i].heading;
                s.world->cam()->snap();
                int k = 0;
                for (auto& [id, pawn] : s.world->remotes()) {
                    const Sample& o = samples[(i + 7 + size_t(k) * 13) % samples.size()];
                    pawn->apply_state(o.pos, 0.0f, 0, -1);
                    pawn->position = o.pos;
                    ++k;
                }
                s.step();
                const glm::vec3 eye = s.world->cam()->camera()->global_position();
                for (auto& [id, pawn] : s.world->remotes()) {
                    const glm::vec3 feet = pawn->global_position();
                    if (glm::length(feet - eye) > 60.0f) continue;
                    bool all = true;
                    for (float h : PAWN_POINTS)
                        all = all &&
                              s.world->collision().ray(eye, feet + glm::vec3(0, h, 0), game::LAYER_LEVEL);
                    const bool drawn = label_drawn(*pawn->visual);
                    (all ? hidden : seen) += 1;
                    (all ? drawn_hidden : drawn_seen) += drawn;
                }
            }
        }
        state.counters["hidden_pawns"] = hidden;
        state.counters["labels_drawn_hidden"] = drawn_hidden;
        state.counters["seen_pawns"] = seen;
        state.counters["labels_drawn_seen"] = drawn_seen;
    }
}
BENCHMARK(BM_LabelsBehindWalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
