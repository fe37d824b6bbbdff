/*
 * Times one simulated frame of a hosted round held in its seeking phase. The benchmark writes the
 * round's state directly through RoundStage instead of playing up to it, then adds the world. Each
 * iteration moves a fake clock and steps the tree by the same 1/60 s, so game time does not depend
 * on real time.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/remote_pawn.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/world/world.h"
#include "support/round_stage.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int HUMANS = 16;

// An unknown name gives map 0, so a renamed map would be measured as another one without an error.
int map_named(const std::string& name) {
    for (int i = 0; i < game::maps::count(); ++i)
        if (game::maps::name_of(i) == name) return i;
    return 0;
}

// One frame of the host's world in the middle of seeking on "학교", with fifteen other players
// walking in circles and sending their states twenty times a second: the local player's physics
// ticks, the remote pawns' easing and the action targeting, without drawing.
void BM_HostWorldFrame(benchmark::State& state) {
    // The process id keeps the profiles of simultaneous runs apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tob_bench_world_" + std::to_string(::getpid()));
    tob::FakeClock clock;
    clock.set_usec(1'000'000'000);
    tob::MemoryNetwork network(clock);
    game::Profile profile(dir);
    tob::Tree tree;
    auto* net = tree.root()->add<game::Net>(network, clock, profile);
    net->game_port = 31900;
    auto* g = tree.root()->add<game::Game>(*net);
    net->host_game();
    game::RoundStage::round(*g).map_id = map_named("학교");
    game::RoundStage::round(*g).map_seed = 4242;
    game::RoundStage::round(*g).participants[1] = game::Participant{"방장", 0, false, game::SEEKER, 0};
    for (int i = 1; i < HUMANS; ++i)
        game::RoundStage::round(*g).participants[100 + i] =
            game::Participant{"친구", i % 8, false, game::HIDER, 0};
    game::RoundStage::round(*g).phase = game::SEEK;
    // Far enough ahead that the phase does not run out while frames are timed.
    game::RoundStage::round(*g).phase_end = net->server_time() + 1e6;
    game::RoundStage::round(*g).round_id = 1;
    auto* world = tree.root()->add<game::World>(game::Services{*net, *g, profile});
    const glm::vec2 at = world->house()->def->hider_spawn;
    const glm::vec3 centre(at.x, 0.3f, at.y);

    double t = 0.0, send = 0.0;
    for (auto _ : state) {
        clock.advance_sec(FRAME);
        t += FRAME;
        send -= FRAME;
        // Starting at 0, the timer fires on the first frame, then about every third one, as 0.05 s
        // is three frames of 1/60 s.
        if (send <= 0.0) {
            send = 0.05;
            for (auto& [id, pawn] : world->remotes()) {
                // Adding the id spreads the pawns round a circle of radius 8. Ids divisible by
                // three send a form: 102 gives 102 % 82 = 20, while 101 gives -1.
                const float a = float(t) * 0.8f + float(id);
                pawn->apply_state(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 8.0f, a, 1,
                                  id % 3 == 0 ? id % 82 : -1);
            }
        }
        world->me()->key_move = {std::sin(float(t)), 1.0f};
        tree.step(FRAME);
    }
    state.counters["pawns"] = double(world->remotes().size() + 1);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HostWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
