// Sends hostile traffic to a game on this machine for a while, to show that a host survives it:
// random datagrams to the game and discovery ports, and, over a real connection, remote calls
// that are unknown, truncated, oversized, full of huge length fields or reserved to the host.
// Only numeric loopback addresses are accepted, so it can never be pointed at a real network.
//
//   tob-hostile-peer [--ip=127.0.0.1] [--game-port=24690] [--disc-port=24691] [--seconds=10]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/enet_transport.h"
#include "engine/net/wire.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/shell/command_line.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The call tables of the game hold a few dozen calls; indices past them must be refused too.
constexpr int CALL_INDICES = 64;
constexpr int MESSAGES_PER_ROUND = 6;
constexpr int DATAGRAMS_PER_ROUND = 6;
constexpr auto ROUND = std::chrono::milliseconds(10);

class Hostile {
  public:
    Hostile(std::string ip, uint16_t game_port, uint16_t disc_port, uint32_t protocol)
        : _ip(std::move(ip)),
          _game_port(game_port),
          _disc_port(disc_port),
          _protocol(protocol),
          _rng(std::random_device{}()) {
        _udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    }
    ~Hostile() {
        if (_udp >= 0) ::close(_udp);
    }

    void round() {
        _keep_connected();
        _link->poll();
        if (_connected)
            for (int i = 0; i < MESSAGES_PER_ROUND; ++i) _send_call();
        _link->flush();
        for (int i = 0; i < DATAGRAMS_PER_ROUND; ++i) _send_datagram(i % 2 ? _disc_port : _game_port);
    }

    long calls = 0, datagrams = 0, connections = 0;

  private:
    void _keep_connected() {
        if (_link && !_lost) return;
        _link = _net.join(_ip, _game_port, _protocol);
        _connected = _lost = false;
        if (!_link) return;
        _link->connected.connect([this] {
            _connected = true;
            ++connections;
        });
        _link->connection_failed.connect([this](tob::JoinRefusal) { _lost = true; });
        _link->host_lost.connect([this] { _lost = true; });
    }

    int _pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    Bytes _noise(size_t n) {
        Bytes b(n);
        for (uint8_t& x : b) x = static_cast<uint8_t>(_pick(0, 255));
        return b;
    }

    // A call as the game frames it (a varint of index and relay flag) with arguments that lie.
    Bytes _call() {
        tob::WireWriter w;
        w.varint(static_cast<uint64_t>(_pick(0, CALL_INDICES) << 1 | _pick(0, 1)));
        switch (_pick(0, 4)) {  // 0 and 4: nothing after the header but noise
            case 1:             // a relayed sender id claiming to be the host or a bot
                w.u32(static_cast<uint32_t>(_pick(0, 1) ? 1 : 1001));
                break;
            case 2:  // a length field far past the end
                w.varint(0xFFFFFFFFull);
                break;
            case 3:  // a negative count
                w.svarint(-_pick(1, 1 << 20));
                break;
        }
        Bytes b = w.take();
        const Bytes tail = _noise(static_cast<size_t>(_pick(0, _pick(0, 1) ? 64 : 6000)));
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    }

    void _send_call() {
        static constexpr tob::Delivery MODES[] = {tob::Delivery::RELIABLE, tob::Delivery::UNRELIABLE,
                                                  tob::Delivery::UNRELIABLE_ORDERED};
        const Bytes b = _pick(0, 3) ? _call() : _noise(static_cast<size_t>(_pick(0, 300)));
        _link->send(tob::PEER_HOST, _pick(0, tob::TRANSPORT_CHANNELS - 1), MODES[_pick(0, 2)], b);
        ++calls;
    }

    void _send_datagram(uint16_t port) {
        Bytes b;
        switch (_pick(0, 3)) {
            case 0: {  // a reply where only queries belong, and queries that are almost right
                static const char* TEXTS[] = {"ZQ!|x|3", "ZQ?\n", "ZQ", "ZQ?ZQ?", "ZQ!||||||||", "\xff\xfe"};
                const std::string t = TEXTS[_pick(0, 5)];
                b.assign(t.begin(), t.end());
                break;
            }
            case 1:
                b = _noise(static_cast<size_t>(_pick(1400, 60000)));
                break;
            default:
                b = _noise(static_cast<size_t>(_pick(0, 600)));
                break;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, _ip.c_str(), &to.sin_addr);
        if (::sendto(_udp, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0)
            ++datagrams;
    }

    std::string _ip;
    uint16_t _game_port, _disc_port;
    uint32_t _protocol;
    std::mt19937 _rng;
    tob::EnetNetwork _net;
    std::unique_ptr<tob::Transport> _link;
    bool _connected = false, _lost = false;
    int _udp = -1;
};

bool is_loopback(const std::string& ip) {
    in_addr a{};
    return ::inet_pton(AF_INET, ip.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

// The fingerprint of the game's own call tables, so that the host lets us in.
uint32_t game_protocol() {
    tob::EnetNetwork unused;
    tob::SystemClock clock;
    const game::Profile profile(std::filesystem::temp_directory_path() / "tob_hostile_peer_no_settings");
    game::Net net(unused, clock, profile);
    game::Game game(net);
    return net.rpc().fingerprint();
}

}  // namespace

int main(int argc, char** argv) {
    const game::Args args = game::parse_args(std::vector<std::string>(argv + 1, argv + argc));
    const std::string ip = game::arg_text(args, "ip", "127.0.0.1");
    if (!is_loopback(ip)) {
        std::fprintf(stderr, "tob-hostile-peer: %s is not a loopback address\n", ip.c_str());
        return 2;
    }
    Hostile h(ip, static_cast<uint16_t>(game::arg_int(args, "game-port", 24690)),
              static_cast<uint16_t>(game::arg_int(args, "disc-port", 24691)), game_protocol());
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(game::arg_real(args, "seconds", 10));
    while (std::chrono::steady_clock::now() < end) {
        h.round();
        std::this_thread::sleep_for(ROUND);
    }
    std::printf("sent %ld calls over %ld connections and %ld datagrams\n", h.calls, h.connections,
                h.datagrams);
    return 0;
}
