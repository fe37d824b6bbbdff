// Measures how fast a game host on this machine answers, optionally while empty UDP datagrams flood
// its game port: joins as a player, pings ten times a second through the game's own ping call, and
// prints how many pings were answered and the median and 99th-percentile answer times.
// Only numeric loopback addresses are accepted, so it can never be pointed at a real network.
//
//   tob-answer-probe [--ip=127.0.0.1] [--game-port=24690] [--seconds=20] [--empty-rate=0]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/enet_transport.h"
#include "engine/net/memory_transport.h"
#include "engine/net/wire.h"
#include "engine/net/wire_record.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/shell/command_line.h"

namespace {

constexpr double PING_INTERVAL = 0.1;
// Pings are sent unreliably, so one that never comes back is lost, not late.
constexpr double LATE = 5.0;

using Seconds = std::chrono::duration<double>;

double now() {
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool is_loopback(const std::string& ip) {
    in_addr a{};
    return ::inet_pton(AF_INET, ip.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// Call indices as the game's tables number them, and the fingerprint the host expects of joiners.
struct Calls {
    int reg = -1, ping = -1, pong = -1;
    uint32_t protocol = 0;
};

Calls game_calls() {
    tob::SystemClock clock;
    tob::MemoryNetwork offline(clock);
    const game::Profile profile(std::filesystem::path("/nonexistent"));
    game::Net net(offline, clock, profile);
    game::Game g(net);
    return {net.rpc().call_index("_register"), net.rpc().call_index("_ping"), net.rpc().call_index("_pong"),
            net.rpc().fingerprint()};
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    const game::Args args = game::parse_args(std::vector<std::string>(argv + 1, argv + argc));
    const std::string ip = game::arg_text(args, "ip", "127.0.0.1");
    if (!is_loopback(ip)) {
        std::fprintf(stderr, "tob-answer-probe: %s is not a loopback address\n", ip.c_str());
        return 2;
    }
    const auto port = static_cast<uint16_t>(game::arg_int(args, "game-port", 24690));
    const double seconds = game::arg_real(args, "seconds", 20.0);
    const double empty_rate = std::clamp(game::arg_real(args, "empty-rate", 0.0), 0.0, 100000.0);
    const Calls calls = game_calls();
    if (calls.reg < 0 || calls.ping < 0 || calls.pong < 0) {
        std::fprintf(stderr, "tob-answer-probe: the game declares no register, ping or pong call\n");
        return 2;
    }

    tob::EnetNetwork enet;
    std::unique_ptr<tob::Transport> link = enet.join(ip, port, calls.protocol);
    if (!link) return 2;
    bool connected = false, lost = false;
    std::vector<double> answers;
    link->connected.connect([&] {
        connected = true;
        tob::WireWriter w;
        w.varint(static_cast<uint64_t>(calls.reg) << 1);
        tob::put_record(w, game::Registration{"probe", 0});
        link->send(tob::PEER_HOST, 0, tob::Delivery::RELIABLE, w.data());
    });
    link->connection_failed.connect([&](tob::JoinRefusal) { lost = true; });
    link->host_lost.connect([&] { lost = true; });
    link->received.connect([&](int, int, std::span<const uint8_t> data) {
        tob::WireReader r(data);
        if (r.varint() != static_cast<uint64_t>(calls.pong) << 1) return;
        const double sent = r.f64();
        if (r.ok()) answers.push_back(now() - sent);
    });

    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, ip.c_str(), &to.sin_addr);

    const double asked = now(), join_by = asked + 10.0;
    while (!connected && !lost && now() < join_by) {
        link->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!connected) {
        std::fprintf(stderr, "tob-answer-probe: could not join %s:%d\n", ip.c_str(), port);
        return 1;
    }
    const double start = now(), end = start + seconds;
    const double joined_in = start - asked;
    double next_ping = start, next_empty = start;
    long pings = 0, empties = 0;
    while (now() < end + LATE && !lost) {
        const double t = now();
        if (t < end && t >= next_ping) {
            tob::WireWriter w;
            w.varint(static_cast<uint64_t>(calls.ping) << 1);
            tob::put_record(w, game::Ping{t});
            link->send(tob::PEER_HOST, 2, tob::Delivery::UNRELIABLE, w.data());
            link->flush();
            ++pings;
            next_ping += PING_INTERVAL;
        }
        while (empty_rate > 0.0 && t < end && t >= next_empty) {
            if (::sendto(udp, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) ++empties;
            next_empty += 1.0 / empty_rate;
        }
        link->poll();
        if (t >= end && answers.size() >= static_cast<size_t>(pings)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(udp);
    std::printf(
        "joined in %.0f ms; %ld empty datagrams in %.0f s; %zu of %ld pings answered%s; answer time "
        "median %.0f ms, 99th percentile %.0f ms\n",
        joined_in * 1000.0, empties, seconds, answers.size(), pings,
        lost ? " (then the host dropped us)" : "", percentile(answers, 0.5) * 1000.0,
        percentile(answers, 0.99) * 1000.0);
    return 0;
}
