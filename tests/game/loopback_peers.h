#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/transport.h"
#include "peers.h"

namespace testpeers {

// Net/Game pairs over real transports on loopback. Only the network is real: the loop waits for
// packets, and the game clock is the system's, since the transports keep their own time.
class LoopbackPeers : public ::testing::Test {
  protected:
    Peer& add_on(tob::TransportFactory& factory, uint16_t port, const std::string& name) {
        auto& p = peers.emplace_back();
        p.profile = std::make_unique<game::Profile>(dir.path / std::to_string(peers.size()));
        p.profile->name = name;
        p.net = tree.root()->add<game::Net>(factory, clock, *p.profile);
        p.net->game_port = port;
        p.game = tree.root()->add<game::Game>(*p.net);
        return p;
    }
    template <typename F>
    bool run_until(F done, double limit_sec = 5.0) {
        const double end = clock.now_sec() + limit_sec;
        double last = clock.now_sec();
        while (!done() && clock.now_sec() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const double now = clock.now_sec();
            tree.step(now - last);
            last = now;
        }
        return done();
    }

    tob::SystemClock clock;
    tob::Tree tree;
    TempDir dir;
    std::deque<Peer> peers;  // a deque keeps references to earlier peers valid
};

}  // namespace testpeers
