#pragma once
// Several Net/Game pairs in one process over the in-memory network, stepped by one fake clock.
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "game/profile/profile.h"
#include "game/profile/settings.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"
#include "game/ui/services.h"

namespace testpeers {

// A device clock that runs with the shared one but started elsewhere.
class ShiftedClock final : public tob::Clock {
  public:
    ShiftedClock(const tob::Clock& base, int64_t shift_usec) : _base(base), shift(shift_usec) {}
    int64_t now_usec() const override { return _base.now_usec() + shift; }

  private:
    const tob::Clock& _base;

  public:
    int64_t shift;
};

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> n{0};
        path = std::filesystem::temp_directory_path() /
               ("tob_peers_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

struct Peer {
    std::unique_ptr<ShiftedClock> clock;
    std::unique_ptr<game::Profile> profile;
    game::Net* net = nullptr;
    game::Discovery* discovery = nullptr;
    game::Game* game = nullptr;

    // What a screen of this peer is handed: silent, with no options and no finder unless added.
    game::Services services(game::Sfx* sfx = nullptr) const {
        return {*net, *game, *profile, sfx, discovery};
    }
};

class Peers {
  public:
    static constexpr uint16_t PORT = 31000;

    Peers() : network(clock) { clock.set_usec(1'000'000'000); }
    explicit Peers(tob::MemoryNetwork::Conditions c) : network(clock, c) { clock.set_usec(1'000'000'000); }

    // A peer whose device clock is `shift_sec` ahead of the shared one.
    Peer& add(const std::string& name, int char_ = 0, double shift_sec = 0.0) {
        auto& p = peers.emplace_back();
        p.clock = std::make_unique<ShiftedClock>(clock, static_cast<int64_t>(shift_sec * 1e6));
        p.profile = std::make_unique<game::Profile>(dir.path / std::to_string(peers.size()));
        p.profile->name = name;
        p.profile->character = char_;
        p.net = tree.root()->add<game::Net>(network, *p.clock, *p.profile);
        p.net->game_port = PORT;
        p.discovery = tree.root()->add<game::Discovery>(*p.net);
        p.game = tree.root()->add<game::Game>(*p.net);
        p.game->seed(peers.size());
        return p;
    }
    Peer& host(const std::string& name = "방장", int bots = 0) {
        Peer& h = add(name);
        EXPECT_EQ(h.net->host_game(), "");
        h.game->host_begin(bots);
        return h;
    }
    Peer& join(const std::string& name, int char_ = 0, double shift_sec = 0.0) {
        Peer& c = add(name, char_, shift_sec);
        c.net->join_game("127.0.0.1");
        return c;
    }

    void step(double dt = 1.0 / 60) {
        clock.advance_sec(dt);
        tree.step(dt);
    }
    void run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds; t += dt) step(dt);
    }

    tob::FakeClock clock;
    tob::MemoryNetwork network;
    tob::Tree tree;
    TempDir dir;
    std::deque<Peer> peers;  // a deque keeps references to earlier peers valid
};

}  // namespace testpeers
