#pragma once
// Feeds arbitrary datagrams to the discovery socket of a host or of a scan, as if anyone on the LAN
// had sent them, and checks after every frame what discovery did with them. Shared by the
// libFuzzer targets and by the test that replays their corpora.
//
// Input: [name length][name] (the host's name; a scanner ignores it), then datagrams, each
// [sender][control][length][length bytes]; a length of 255 takes the rest of the input. Senders
// 0-127 are on the scanner's network 192.168.1.0/24, the others off it. Control bit 0 fills the
// socket's send buffer until the next datagram; bits 6-7 step the clock after the datagram: not at
// all, one frame, the longest frame the app steps, or two seconds in such frames.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/net/udp_socket_memory.h"
#include "game/profile/profile.h"
#include "game/session/discovery_wire.h"
#include "game/session/names.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"

namespace fuzzdisc {

constexpr uint16_t DISC = 32691;
constexpr uint16_t SENDER_PORT = 40000;

inline std::string sender(uint8_t who) {
    return who < 128 ? "192.168.1." + std::to_string(who + 100) : "10.7." + std::to_string(who) + ".9";
}

class DiscoveryRun {
  public:
    explicit DiscoveryRun(bool hosting)
        : _hosting(hosting),
          _profile(std::filesystem::temp_directory_path() / "tob_fuzz_discovery_no_settings"),
          _network(_clock) {
        _clock.set_usec(int64_t{1'000'000} * 100'000);
        _datagrams.addresses = {{"wlan0", "192.168.1.5", "255.255.255.0", "192.168.1.255"}};
        net = _tree.root()->add<game::Net>(_network, _clock, _profile);
        net->game_port = 31998;
        discovery = _tree.root()->add<game::Discovery>(*net);
        discovery->port = DISC;
        discovery->datagrams = &_datagrams;
    }

    // Runs the input; what went wrong, or "" when nothing did.
    std::string feed(const uint8_t* data, size_t size) {
        const size_t name_len = size ? std::min<size_t>(data[0], size - 1) : 0;
        if (name_len) _profile.name.assign(reinterpret_cast<const char*>(data) + 1, name_len);
        size_t i = size ? 1 + name_len : 0;
        if (_hosting) {
            if (const std::string err = net->host_game(); !err.empty()) return "could not host: " + err;
        } else {
            discovery->start_scan();
        }
        _socket = _hosting ? _datagrams.socket(DISC) : _scanner();
        if (!_socket) return "no discovery socket";
        _start = net->local_time();
        while (i + 3 <= size) {
            const std::string from = sender(data[i]);
            const uint8_t control = data[i + 1];
            const size_t len =
                data[i + 2] == 255 ? size - i - 3 : std::min<size_t>(data[i + 2], size - i - 3);
            std::string text(reinterpret_cast<const char*>(data) + i + 3, len);
            i += 3 + len;
            if (game::is_discovery_query(text)) _asked.insert({from, SENDER_PORT});
            _socket->deliver(from, SENDER_PORT, std::move(text));
            _socket->room = control & 1 ? 0 : SIZE_MAX;
            const int steps[] = {0, 1, 1, 8};
            const double dts[] = {0.0, 1.0 / 60, 0.25, 0.25};
            for (int s = 0; s < steps[control >> 6]; ++s)
                if (std::string err = _step(dts[control >> 6]); !err.empty()) return err;
        }
        _socket->room = SIZE_MAX;
        return _step(1.0 / 60);
    }

    // How many answers the host sent.
    int answers() const {
        int n = 0;
        for (const auto& [address, count] : _answers) n += count;
        return n;
    }

    game::Net* net = nullptr;
    game::Discovery* discovery = nullptr;

  private:
    tob::MemoryDatagramSocket* _scanner() const {
        for (tob::MemoryDatagramSocket* s : _datagrams.sockets())
            if (s->port() != DISC) return s;
        return nullptr;
    }

    std::string _step(double dt) {
        _clock.advance_sec(dt);
        _tree.step(dt);
        if (_datagrams.sockets().size() != 1 || _datagrams.sockets()[0] != _socket)
            return "the discovery socket changed";
        std::string err = _hosting ? _check_answers() : _check_found_hosts();
        _socket->sent.clear();
        return err;
    }

    // Answers go only to who asked with the exact query, say the host's name and player count, and
    // come at most as often as the limit lets one asker have them.
    std::string _check_answers() {
        const double elapsed = net->local_time() - _start;
        for (const tob::Datagram& d : _socket->sent) {
            if (!_asked.contains({d.address, d.port})) return "answered " + d.address + ", who never asked";
            if (!game::is_discovery_reply(d.data)) return "sent what is no reply: " + d.data;
            const game::DiscoveryReply got = game::read_discovery_reply(d.data);
            std::string unbarred = net->host_name;
            std::erase(unbarred, '|');
            const bool named = unbarred.find_first_not_of(' ') != std::string::npos;
            const game::DiscoveryReply want{named ? game::clean_name(net->host_name) : "?",
                                            static_cast<int>(net->players.size())};
            if (got != want) return "a scanner would read \"" + got.name + "\" for \"" + want.name + "\"";
            const int answers = ++_answers[d.address];
            if (answers > game::Discovery::ANSWERS_PER_SECOND * (1.0 + elapsed) + 1e-9)
                return "answered " + d.address + " too often";
        }
        return "";
    }

    // The list stays bounded and shows only clean names and counts a game can have; the scanner
    // sends nothing but queries to the discovery port.
    std::string _check_found_hosts() const {
        if (discovery->found_hosts().size() > game::Discovery::MAX_FOUND_HOSTS)
            return "the list of hosts grew past its bound";
        for (const auto& [address, host] : discovery->found_hosts()) {
            if (host.name != "?" && game::clean_name(host.name) != host.name)
                return "unclean name: " + host.name;
            if (host.count < 0 || host.count > game::MAX_CLIENTS + 1) return "impossible player count";
            if (!std::isfinite(host.seen) || host.seen > net->local_time()) return "seen in the future";
        }
        for (const tob::Datagram& d : _socket->sent)
            if (!game::is_discovery_query(d.data) || d.port != DISC) return "the scanner sent " + d.data;
        return "";
    }

    bool _hosting;
    game::Profile _profile;
    tob::FakeClock _clock;
    tob::MemoryNetwork _network;
    tob::MemoryDatagramNetwork _datagrams;
    tob::Tree _tree;
    tob::MemoryDatagramSocket* _socket = nullptr;
    double _start = 0.0;
    std::set<std::pair<std::string, uint16_t>> _asked;
    std::map<std::string, int> _answers;
};

// For the fuzzer: whatever went wrong is a crash it keeps the input of.
inline void run_or_abort(bool hosting, const uint8_t* data, size_t size) {
    DiscoveryRun d(hosting);
    if (const std::string err = d.feed(data, size); !err.empty()) {
        std::fprintf(stderr, "discovery %s: %s\n", hosting ? "host" : "scanner", err.c_str());
        std::abort();
    }
}

}  // namespace fuzzdisc
