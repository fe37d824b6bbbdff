// Network figures: bytes of the state message and of a full participants table, host CPU per frame
// while relaying a full game's states, and how fast the decoders take hostile input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/clock.h"
#include "engine/net/enet_transport.h"
#include "engine/net/memory_transport.h"
#include "fuzz/rpc_harness.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "support/free_port.h"
#include "support/round_stage.h"

namespace {

constexpr double FRAME = 1.0 / 60;

// A host and `clients` joined clients on one transport factory, stepped by hand.
struct Lan {
    // `fake` is the clock to advance each frame, when the clock is a fake one.
    Lan(tob::TransportFactory& factory, const tob::Clock& clock, tob::FakeClock* fake, uint16_t port,
        int clients, int bots)
        : factory(factory), clock(clock), fake(fake), port(port) {
        host = &add("방장");
        host->net->host_game();
        game::RoundStage::times(*host->game).wait = 1e9;  // keep the table still while measuring
        host->game->host_begin(bots);
        for (int i = 0; i < clients; ++i)
            add("플레이어" + std::to_string(100 + i)).net->join_game("127.0.0.1");
        for (int f = 0; f < 3000 && host->net->players.size() < static_cast<size_t>(clients) + 1; ++f) {
            if (!fake) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        for (int f = 0; f < 30; ++f) step();
    }
    struct Peer {
        game::Net* net;
        game::Game* game;
    };
    Peer& add(const std::string& name) {
        game::Profile& profile = profiles.emplace_back(nowhere);
        profile.name = name;
        auto net = std::make_unique<game::Net>(factory, clock, profile);
        net->game_port = port;
        auto g = std::make_unique<game::Game>(*net);
        Peer& p = peers.emplace_back(Peer{net.get(), g.get()});
        nets.push_back(std::move(net));
        games.push_back(std::move(g));
        return p;
    }
    void advance() {
        if (fake) fake->advance_sec(FRAME);
    }
    void step() {
        advance();
        for (size_t i = 0; i < nets.size(); ++i) {
            nets[i]->process(FRAME);
            games[i]->process(FRAME);
        }
    }

    std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "tob_bench_no_settings";
    tob::TransportFactory& factory;
    const tob::Clock& clock;
    tob::FakeClock* fake;
    uint16_t port;
    std::deque<game::Profile> profiles;
    std::vector<std::unique_ptr<game::Net>> nets;
    std::vector<std::unique_ptr<game::Game>> games;
    std::deque<Peer> peers;
    Peer* host = nullptr;
};

struct MemoryLan {
    MemoryLan(int clients, int bots) : lan(memory, fake, &fake, 31500, clients, bots) {}
    tob::FakeClock fake;
    tob::MemoryNetwork memory{fake};
    Lan lan;
};

using tob::testing::free_udp_port;

void BM_StateMessageBytes(benchmark::State& state) {
    MemoryLan world(2, 0);
    Lan& lan = world.lan;
    game::Net& sender = *lan.peers[1].net;
    // Sizes of the state packets (channel 1) as the host gets them and as the other client gets them.
    size_t sent = 0, relayed = 0;
    lan.host->net->rpc().transport()->received.connect([&](int, int ch, std::span<const uint8_t> d) {
        if (ch == 1) sent = d.size();
    });
    lan.peers[2].net->rpc().transport()->received.connect([&](int, int ch, std::span<const uint8_t> d) {
        if (ch == 1) relayed = d.size();
    });
    for (auto _ : state) {
        sender.send_state({123.25f, 4.5f, -87.75f}, 2.9f, 1, 81);
        lan.step();
    }
    state.counters["bytes_sent"] = static_cast<double>(sent);
    state.counters["bytes_relayed"] = static_cast<double>(relayed);
}
BENCHMARK(BM_StateMessageBytes);

void BM_ParticipantsTableBytes(benchmark::State& state) {
    game::Participants parts;
    for (int i = 0; i < 16; ++i)
        parts[i == 0 ? 1 : 0x40000000 + i * 7919] = {"플레이어" + std::to_string(100 + i), i % 8, false,
                                                     i % 2, 12};
    for (int i = 0; i < 8; ++i) parts[game::BOT_BASE + i] = {game::BOT_NAMES[i], i, true, game::HIDER, 3};
    size_t bytes = 0;
    for (auto _ : state) {
        tob::WireWriter w;
        w.varint(0);  // the call header: one byte for any of the game's calls
        tob::put_record(w, game::ParticipantTable{parts});
        bytes = w.size();
        benchmark::DoNotOptimize(w.data().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ParticipantsTableBytes);

// A client re-registers 120 times a frame (7,200 a second) under a new name each time: bytes
// the host sends to everybody per byte the flood brings, and what the bystander receives each second.
void BM_RegistrationFloodAmplification(benchmark::State& state) {
    MemoryLan world(2, 0);
    Lan& lan = world.lan;
    tob::Transport& attacker = *lan.peers[1].net->rpc().transport();
    const uint64_t reg = static_cast<uint64_t>(lan.peers[1].net->rpc().call_index("_register"));
    size_t in = 0, out = 0, bystander = 0;
    for (int i : {1, 2})
        lan.peers[static_cast<size_t>(i)].net->rpc().transport()->received.connect(
            [&, i](int, int, std::span<const uint8_t> d) {
                out += d.size();
                if (i == 2) bystander += d.size();
            });
    int frames = 0;
    for (auto _ : state) {
        for (int k = 0; k < 120; ++k) {
            tob::WireWriter w;
            w.varint(reg << 1);
            w.str("플레이어" + std::to_string(frames * 120 + k));
            w.svarint(k % 8);
            in += w.size();
            attacker.send(tob::PEER_HOST, 0, tob::Delivery::RELIABLE, w.data());
        }
        lan.step();
        ++frames;
    }
    state.counters["bytes_out_per_byte_in"] = static_cast<double>(out) / static_cast<double>(in);
    state.counters["bystander_bytes_per_s"] = static_cast<double>(bystander) / (frames * FRAME);
}
BENCHMARK(BM_RegistrationFloodAmplification)->Iterations(600);

// One iteration is one host frame with 15 clients sending 20 states a second and the host sending
// its 8 bots 15 times a second. Only the host's own work is timed.
void host_frames(benchmark::State& state, Lan& lan) {
    std::vector<game::BotState> bots;
    for (int i = 0; i < 8; ++i) bots.push_back({game::BOT_BASE + i, {1.0f * i, 0, 2}, 0.5f, 1, i * 9});
    uint64_t frame = 0;
    double host_seconds = 0.0;
    for (auto _ : state) {
        ++frame;
        lan.advance();
        for (size_t i = 1; i < lan.nets.size(); ++i) {
            if ((frame + i) % 3 == 0) lan.nets[i]->send_state({1.0f * i, 0, 3}, 0.1f, 1, -1);
            lan.nets[i]->process(FRAME);
            lan.games[i]->process(FRAME);
            lan.nets[i]->rpc().transport()->flush();
        }
        const auto t0 = std::chrono::steady_clock::now();
        lan.nets[0]->process(FRAME);
        lan.games[0]->process(FRAME);
        if (frame % 4 == 0) lan.games[0]->send_bots(bots);
        lan.nets[0]->rpc().transport()->flush();
        const auto t1 = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double>(t1 - t0).count();
        host_seconds += took;
        state.SetIterationTime(took);
    }
    // Share of a 16.7 ms frame, in per cent.
    state.counters["pct_of_frame"] = 100.0 * host_seconds / static_cast<double>(frame) / FRAME;
    state.counters["players"] = static_cast<double>(lan.host->net->players.size());
}

void BM_HostFrameRelaying(benchmark::State& state) {
    MemoryLan world(15, 8);
    host_frames(state, world.lan);
}
BENCHMARK(BM_HostFrameRelaying)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same over real ENet on loopback, sockets and all (the host's sends go out in its next poll).
void BM_HostFrameRelayingEnet(benchmark::State& state) {
    tob::EnetNetwork enet;
    enet.bind_address = "127.0.0.1";
    tob::SystemClock clock;
    Lan lan(enet, clock, nullptr, free_udp_port(), 15, 8);
    host_frames(state, lan);
}
BENCHMARK(BM_HostFrameRelayingEnet)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Whole fuzz inputs (a fresh host and client each) from the seed corpus, without sanitizers.
void BM_FuzzHarnessInputs(benchmark::State& state) {
    const auto dir =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fuzz" / "corpus_rpc";
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& s = seeds[i++ % seeds.size()];
        fuzzrpc::run_one(s.data(), s.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FuzzHarnessInputs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
