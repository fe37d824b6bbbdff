#pragma once
// Feeds arbitrary bytes to the remote-call decoders of a live host and client, as if they had come
// off the wire. Shared by the libFuzzer target and by the test that replays its corpus.
//
// Input: a sequence of messages, each [selector][length][length bytes]. Selector bit 0 picks the
// receiver (0: the host, hearing a client; 1: the client, hearing the host), bits 1-2 the channel
// (modulo 3), bit 7 runs one frame after the message.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"

namespace fuzzrpc {

class World {
  public:
    World() : _network(_clock) {
        // Later than any time stamp in the seeds, so that their pings and pongs make sense here.
        _clock.set_usec(int64_t{1'000'000} * 100'000);
        const auto nowhere = std::filesystem::temp_directory_path() / "tob_fuzz_rpc_no_settings";
        _profiles.emplace_back(nowhere);
        _profiles.emplace_back(nowhere);
        host = _tree.root()->add<game::Net>(_network, _clock, _profiles.front());
        host_game = _tree.root()->add<game::Game>(*host);
        client = _tree.root()->add<game::Net>(_network, _clock, _profiles.back());
        client_game = _tree.root()->add<game::Game>(*client);
        host->game_port = client->game_port = 31999;
        host->host_game();
        host_game->host_begin(2);
        client->join_game("127.0.0.1");
        for (int i = 0; i < 4 && !client->online; ++i) step();
    }

    void step() {
        _clock.advance_sec(1.0 / 60);
        _tree.step(1.0 / 60);
    }

    void feed(const uint8_t* data, size_t size) {
        const int client_id = client->my_id();
        size_t i = 0;
        while (i + 2 <= size) {
            const uint8_t selector = data[i];
            const size_t len = std::min<size_t>(data[i + 1], size - i - 2);
            const std::span<const uint8_t> msg(data + i + 2, len);
            i += 2 + len;
            const int channel = (selector >> 1 & 3) % 3;
            if (selector & 1)
                client->rpc().receive(tob::PEER_HOST, channel, msg);
            else
                host->rpc().receive(client_id, channel, msg);
            if (selector & 0x80) step();
        }
        for (int f = 0; f < 3; ++f) step();
    }

    game::Net* host = nullptr;
    game::Game* host_game = nullptr;
    game::Net* client = nullptr;
    game::Game* client_game = nullptr;

  private:
    tob::FakeClock _clock;
    tob::MemoryNetwork _network;
    std::deque<game::Profile> _profiles;
    tob::Tree _tree;
};

inline void run_one(const uint8_t* data, size_t size) {
    World w;
    w.feed(data, size);
}

}  // namespace fuzzrpc
