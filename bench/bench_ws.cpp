// How long a state message takes from a client to the host and back on loopback, over the
// browsers' WebSocket transport and, for comparison, over ENet. Both ends poll as fast as they can,
// so the figure is the transports' own, without a frame's wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/enet_transport.h"
#include "engine/net/http_site.h"
#include "engine/net/ws_network.h"
#include "engine/text/font.h"
#include "game/identity.h"
#include "support/free_port.h"

namespace {

// A pawn's state as the host relays it: position, yaw, animation and form, with the call's header.
constexpr size_t STATE_BYTES = 24;

struct Pair {
    std::unique_ptr<tob::Transport> host, client;
    bool ready = false;

    void poll() {
        host->poll();
        client->poll();
        host->flush();
        client->flush();
    }
    // Joins, then has the host send every state straight back, as it relays a client's state.
    bool start() {
        client->connected.connect([this] { ready = true; });
        host->received.connect([this](int from, int channel, std::span<const uint8_t> d) {
            host->send(from, channel, tob::Delivery::UNRELIABLE_ORDERED, d);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ready && std::chrono::steady_clock::now() < end) poll();
        return ready;
    }
};

void round_trips(benchmark::State& state, Pair& pair) {
    if (!pair.start()) return state.SkipWithError("the client could not join");
    std::vector<uint8_t> message(STATE_BYTES, 0x5A);
    bool back = false;
    pair.client->received.connect([&](int, int, std::span<const uint8_t>) { back = true; });
    std::vector<double> times;
    for (auto _ : state) {
        back = false;
        const auto t0 = std::chrono::steady_clock::now();
        pair.client->send(tob::PEER_HOST, 1, tob::Delivery::UNRELIABLE_ORDERED, message);
        pair.client->flush();
        while (!back) pair.poll();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
}

void BM_StateRoundTripWebSocket(benchmark::State& state) {
    tob::SystemClock clock;
    tob::HttpSite site;
    tob::WsNetwork net(clock, site);
    net.bind_address = "127.0.0.1";
    int error = 0;
    auto host = net.host_sharing(0, std::make_shared<tob::PeerSeats>(15), error, 0);
    if (!host) return state.SkipWithError("no port");
    const uint16_t port = host->port();
    Pair pair{std::move(host), net.join("127.0.0.1", port)};
    round_trips(state, pair);
}
BENCHMARK(BM_StateRoundTripWebSocket)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_StateRoundTripEnet(benchmark::State& state) {
    tob::EnetNetwork net;
    net.bind_address = "127.0.0.1";
    const uint16_t port = tob::testing::free_udp_port();
    int error = 0;
    Pair pair{net.host(port, 15, error), net.join("127.0.0.1", port)};
    if (!pair.host || !pair.client) return state.SkipWithError("no port");
    round_trips(state, pair);
}
BENCHMARK(BM_StateRoundTripEnet)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

// The host packs its Korean font for browsers a slice a frame: how long the slices take out of
// their frames, and how many frames the whole font takes.
void BM_FontPackingSlice(benchmark::State& state) {
    game::use_game_font();
    const auto font = tob::Font::system_default();
    if (!font || font->files().empty()) return state.SkipWithError("no font");
    size_t slices = 0, packed = 0, plain = 0;
    double slowest = 0.0, total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        tob::HttpSite site;
        site.add_file("/font", "font/ttf", font->files().front(), true);
        site.prepare(64 * 1024);  // the file's read, a frame of its own
        tob::HttpHead get;
        get.start[0] = "GET";
        get.start[1] = "/font";
        get.start[2] = "HTTP/1.1";
        get.fields = {{"Accept-Encoding", "gzip"}};
        state.ResumeTiming();
        slices = 0;
        while (site.answer(get).head.find("Content-Encoding: gzip") == std::string::npos) {
            const auto t0 = std::chrono::steady_clock::now();
            site.prepare(64 * 1024);
            ++slices;
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, took);
            total += took;
        }
        packed = site.answer(get).body->size();
        get.fields.clear();
        plain = site.answer(get).body->size();
    }
    state.counters["slices"] = static_cast<double>(slices);
    state.counters["slice_ms_mean"] = total / static_cast<double>(slices * state.iterations()) * 1e3;
    state.counters["slice_ms_max"] = slowest * 1e3;
    state.counters["MB_plain"] = static_cast<double>(plain) / 1e6;
    state.counters["MB_gzip"] = static_cast<double>(packed) / 1e6;
}
BENCHMARK(BM_FontPackingSlice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
