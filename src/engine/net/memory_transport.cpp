/*
 * Simulates a network within one process. Endpoints reach each other through MemoryNetwork::_post,
 * which decides on loss and delay and puts the packet in the receiver's inbox, where it waits
 * until a poll() finds it due. Joining takes the same path: CONNECT is answered by ACCEPT or
 * REFUSE. Serials name endpoints inside the network, while ids name a host's clients to the
 * outside. The callers own the endpoints and the network holds plain pointers, so whichever is
 * destroyed first tells the other, through _forget or detach.
 */
#include "engine/net/memory_transport.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tob {

namespace {

enum Kind { CONNECT, ACCEPT, REFUSE, DATA, DISCONNECT, KEEPALIVE };

// As ENet pings an idle link, every endpoint sends this often, so only a dead link falls silent.
constexpr int64_t KEEPALIVE_USEC = 250'000;
constexpr auto SILENCE_USEC = static_cast<int64_t>(TRANSPORT_SILENCE_LIMIT * 1e6);

// Lowest byte first, as WireId reads it back: 0x01020304 becomes 04 03 02 01.
std::array<uint8_t, 4> le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// `due` is in microseconds on the shared clock. `seq` rises by one with each packet posted
// anywhere in the network, so it gives the sending order between packets due at the same moment.
struct Packet {
    int64_t due;
    uint64_t seq;
    int from;  // sender's serial
    int kind;
    int channel;
    Delivery mode;
    std::vector<uint8_t> data;
};

}  // namespace

// One end of a link, host or client by `_host`. A host works with `_clients` and `_heard`, a
// client with `_host_serial`, `_connected` and `_host_heard`. Once `_closed` is set it stays set.
class MemoryEndpoint final : public Transport {
  public:
    MemoryEndpoint(MemoryNetwork* net, int serial, bool host, int max_clients, uint32_t protocol)
        : _net(net), _serial(serial), _host(host), _max_clients(max_clients), _protocol(protocol) {
        if (host) _my_id = PEER_HOST;
    }
    ~MemoryEndpoint() override {
        // Closing comes first, while the network still knows this endpoint, so that the other side
        // gets its DISCONNECT.
        close();
        if (_net) _net->_forget(_serial);
    }

    int my_id() const override { return _my_id; }
    bool is_host() const override { return _host; }
    std::vector<int> peers() const override {
        std::vector<int> out;
        if (_host) {
            for (auto& [id, serial] : _clients) out.push_back(id);
        } else if (_connected) {
            out.push_back(PEER_HOST);
        }
        return out;
    }

    // Oversized packets, bad channels and unknown receivers are dropped without a word. Posting
    // runs no handlers, so `_clients` cannot change under the loop.
    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override {
        if (!_net || _closed || data.size() > TRANSPORT_MAX_PACKET) return;
        if (channel < 0 || channel >= TRANSPORT_CHANNELS) return;
        if (_host) {
            for (auto& [id, serial] : _clients)
                if (to == PEER_ALL || to == id) _net->_post(_serial, serial, DATA, channel, mode, data);
        } else if (_connected && (to == PEER_ALL || to == PEER_HOST)) {
            _net->_post(_serial, _host_serial, DATA, channel, mode, data);
        }
    }

    void poll() override {
        if (!_net || _closed) return;
        const int64_t now = _net->_clock.now_usec();
        std::vector<Packet> due;
        // Due packets leave the inbox before any handler runs, since a handler may cause new ones
        // to be delivered here; those wait for the next poll.
        std::erase_if(_inbox, [&](Packet& p) {
            if (p.due > now) return false;
            due.push_back(std::move(p));
            return true;
        });
        // With jitter, packet 8 due at 90 comes before packet 7 due at 100; at equal times the
        // lower number goes first.
        std::stable_sort(due.begin(), due.end(), [](const Packet& a, const Packet& b) {
            return std::tie(a.due, a.seq) < std::tie(b.due, b.seq);
        });
        for (auto& p : due) {
            // A handler may have closed this endpoint; the remaining packets are then dropped.
            if (_closed) return;
            _heard_from(p.from, now);
            _handle(p);
        }
        if (_closed) return;
        _keep_alive(now);
        _drop_silent(now);
    }

    // Emits no signals here: only the other side learns of it, at a later poll. A client still
    // waiting for its ACCEPT says goodbye too, so that the host can free a seat it may have given.
    void close() override {
        if (_closed) return;
        _closed = true;
        if (!_net) return;
        if (_host) {
            for (auto& [id, serial] : _clients)
                _net->_post(_serial, serial, DISCONNECT, 0, Delivery::RELIABLE, {});
            _net->_hosts.erase(_port);
        } else if (_host_serial) {
            _net->_post(_serial, _host_serial, DISCONNECT, 0, Delivery::RELIABLE, {});
        }
        _clients.clear();
        _heard.clear();
        _connected = false;
    }

    void disconnect(int id) override {
        auto it = _clients.find(id);
        if (!_net || !_host || it == _clients.end()) return;
        _net->_post(_serial, it->second, DISCONNECT, 0, Delivery::RELIABLE, {});
        _clients.erase(it);
        _heard.erase(id);
        // Emitted after the erasures, so a handler that asks for peers() no longer sees this one.
        peer_left.emit(id);
    }

    void deliver(Packet p) { _inbox.push_back(std::move(p)); }
    void detach() { _net = nullptr; }

    uint16_t _port = 0;
    // Set by join(). It stays 0 when no host was found, which no endpoint has, as serials start at
    // 1.
    int _host_serial = 0;

  private:
    void _handle(const Packet& p) {
        switch (p.kind) {
            case CONNECT:
                return _accept(p.from, WireId(p.data).bits);
            case ACCEPT: {
                WireId id(p.data);
                if (_connected || !id.ok) return;
                _my_id = id.value;
                _connected = true;
                _host_heard = _net->_clock.now_usec();
                // Emitted last, so that a handler can already send and read its id.
                connected.emit();
                return;
            }
            case REFUSE:
                if (!_connected)
                    connection_failed.emit(p.data.empty() ? JoinRefusal::NO_ANSWER
                                                          : static_cast<JoinRefusal>(p.data[0]));
                return;
            case DISCONNECT:
                return _disconnect(p.from);
            case KEEPALIVE:
                return;
            case DATA: {
                const int from = _host ? _id_of(p.from) : PEER_HOST;
                // Zero means the sender has no seat, as with a packet still on its way when its
                // client was disconnected.
                if (from == 0 || (!_host && !_connected)) return;
                if (p.mode == Delivery::UNRELIABLE_ORDERED) {
                    uint64_t& newest = _newest[{p.from, p.channel}];
                    // Late packets are dropped per sender and channel: if 8 arrives before 5, then
                    // 5 is skipped. Numbers start at 1, so the first packet always passes the
                    // initial 0.
                    if (p.seq < newest) return;
                    newest = p.seq;
                }
                received.emit(from, p.channel, std::span<const uint8_t>(p.data));
                return;
            }
        }
    }

    // Four little-endian bytes: an id, or a protocol.
    struct WireId {
        // Data of any other length leaves `ok` false and the bits 0. The mask clears the top bit,
        // so `value` is never negative.
        explicit WireId(const std::vector<uint8_t>& d) {
            ok = d.size() == 4;
            if (ok) bits = d[0] | d[1] << 8 | d[2] << 16 | uint32_t{d[3]} << 24;
            value = static_cast<int>(bits & 0x7FFFFFFF);
        }
        bool ok = false;
        uint32_t bits = 0;
        int value = 0;
    };

    void _refuse(int serial, JoinRefusal why) {
        const uint8_t reason[1] = {static_cast<uint8_t>(why)};
        _net->_post(_serial, serial, REFUSE, 0, Delivery::RELIABLE, reason);
    }

    void _accept(int serial, uint32_t protocol) {
        if (!_host) return;
        // Checked before the seats, so a client with another protocol learns that even when the
        // host is full.
        if (protocol != _protocol) return _refuse(serial, JoinRefusal::OTHER_VERSION);
        if (static_cast<int>(_clients.size()) >= _max_clients) return _refuse(serial, JoinRefusal::FULL);
        int id;
        do {
            id = static_cast<int>(_net->_rng.randi_range(PEER_ID_MIN, PEER_ID_MAX));
        } while (_clients.contains(id));
        _clients[id] = serial;
        // Starts the silence count. _drop_silent looks only at `_heard`, so a client that never
        // sends again must have an entry from the start.
        _heard[id] = _net->_clock.now_usec();
        _net->_post(_serial, serial, ACCEPT, 0, Delivery::RELIABLE, le32(static_cast<uint32_t>(id)));
    }

    void _disconnect(int serial) {
        if (_host) {
            const int id = _id_of(serial);
            // The client may already be gone, for instance dropped for silence; peer_left must not
            // be emitted twice.
            if (id == 0) return;
            _clients.erase(id);
            _heard.erase(id);
            peer_left.emit(id);
        } else if (serial == _host_serial) {
            // Remembered because the flags change before the signal: losing a joined host and
            // failing to join are reported differently.
            const bool was_connected = _connected;
            _connected = false;
            _closed = true;
            if (was_connected)
                host_lost.emit();
            else
                connection_failed.emit(JoinRefusal::NO_ANSWER);
        }
    }

    void _heard_from(int serial, int64_t now) {
        if (!_host) {
            if (serial == _host_serial) _host_heard = now;
        } else if (const int id = _id_of(serial)) {
            _heard[id] = now;
        }
    }

    // Sent only from poll(), whether or not there was other traffic, so an endpoint that is no
    // longer polled falls silent and is dropped by the other side.
    void _keep_alive(int64_t now) {
        if (now - _last_keepalive < KEEPALIVE_USEC) return;
        _last_keepalive = now;
        if (_host) {
            for (auto& [id, serial] : _clients)
                _net->_post(_serial, serial, KEEPALIVE, 0, Delivery::UNRELIABLE, {});
        } else if (_connected) {
            _net->_post(_serial, _host_serial, KEEPALIVE, 0, Delivery::UNRELIABLE, {});
        }
    }

    // A peer we have heard nothing from for the silence limit is gone; it is told so, in case only
    // our side of the link is dead.
    void _drop_silent(int64_t now) {
        if (!_host) {
            if (!_connected || now - _host_heard < SILENCE_USEC) return;
            _net->_post(_serial, _host_serial, DISCONNECT, 0, Delivery::RELIABLE, {});
            _connected = false;
            _closed = true;
            host_lost.emit();
            return;
        }
        // Collected first, because disconnect() erases from `_heard` and would break the loop over
        // it.
        std::vector<int> gone;
        for (auto& [id, heard] : _heard)
            if (now - heard >= SILENCE_USEC) gone.push_back(id);
        for (int id : gone) {
            // A peer_left handler may have closed the host in the meantime.
            if (_closed) return;
            disconnect(id);
        }
    }

    // Returns 0 for a serial without a seat, which callers take as unknown.
    int _id_of(int serial) const {
        for (auto& [id, s] : _clients)
            if (s == serial) return id;
        return 0;
    }

    MemoryNetwork* _net;
    int _serial;
    bool _host;
    int _max_clients;
    uint32_t _protocol;
    int _my_id = 0;
    bool _connected = false;
    bool _closed = false;
    std::map<int, int> _clients;    // id -> serial
    std::map<int, int64_t> _heard;  // id -> when its last packet arrived
    int64_t _host_heard = 0;
    int64_t _last_keepalive = 0;
    std::vector<Packet> _inbox;
    // Highest number received in UNRELIABLE_ORDERED mode, by sender's serial and channel.
    std::map<std::pair<int, int>, uint64_t> _newest;
};

MemoryNetwork::MemoryNetwork(const Clock& clock) : MemoryNetwork(clock, Conditions{}) {}

MemoryNetwork::MemoryNetwork(const Clock& clock, Conditions conditions)
    : _clock(clock), _cond(conditions), _rng(conditions.seed) {}

MemoryNetwork::~MemoryNetwork() {
    // Endpoints may outlive the network; without this they would post through a dead pointer.
    for (auto& [serial, ep] : _endpoints) ep->detach();
}

std::unique_ptr<Transport> MemoryNetwork::host(uint16_t port, int max_clients, int& error,
                                               uint32_t protocol) {
    if (_hosts.contains(port)) {
        error = ERROR_PORT_TAKEN;
        return nullptr;
    }
    const int serial = _next_serial++;
    auto ep = std::make_unique<MemoryEndpoint>(this, serial, true, max_clients, protocol);
    // Kept so that close() can free the port for another host.
    ep->_port = port;
    _endpoints[serial] = ep.get();
    _hosts[port] = serial;
    return ep;
}

std::unique_ptr<Transport> MemoryNetwork::join(const std::string& address, uint16_t port, uint32_t protocol) {
    // The address only has to be non-empty; the port alone picks the host.
    if (address.empty()) return nullptr;
    const int serial = _next_serial++;
    auto ep = std::make_unique<MemoryEndpoint>(this, serial, false, 0, protocol);
    // Must be registered before posting, or the refusal below, sent to itself, would find no
    // receiver.
    _endpoints[serial] = ep.get();
    auto it = _hosts.find(port);
    if (it == _hosts.end()) {
        // The failure arrives through a later poll, as a real refusal would, which leaves the
        // caller time to connect its handlers.
        _post(serial, serial, REFUSE, 0, Delivery::RELIABLE, {});
    } else {
        ep->_host_serial = it->second;
        _post(serial, it->second, CONNECT, 0, Delivery::RELIABLE, le32(protocol));
    }
    return ep;
}

MemoryEndpoint* MemoryNetwork::_endpoint(int serial) const {
    auto it = _endpoints.find(serial);
    return it == _endpoints.end() ? nullptr : it->second;
}

void MemoryNetwork::_post(int from_serial, int to_serial, int kind, int channel, Delivery mode,
                          std::span<const uint8_t> data) {
    MemoryEndpoint* to = _endpoint(to_serial);
    if (!to) return;
    if (_cond.cut) return;
    // For control packets the mode is ignored: all but KEEPALIVE are reliable, so joins and
    // goodbyes are spared loss and jitter.
    const bool reliable = kind == DATA ? mode == Delivery::RELIABLE : kind != KEEPALIVE;
    // Counted before the loss draw, so lost packets are included, but not those swallowed by a
    // cut.
    if (kind == DATA) ++_packets_sent;
    if (!reliable && _cond.loss > 0 && _rng.randf() < _cond.loss) return;
    double delay = _cond.delay;
    if (!reliable && _cond.jitter > 0) delay += _rng.randf() * _cond.jitter;
    // With a delay of 0.1, a jitter of 0.05 and a draw of 0.5, an unreliable packet is due 125,000
    // microseconds from now.
    int64_t due = _clock.now_usec() + static_cast<int64_t>(delay * 1e6);
    if (reliable) {
        // Reliable traffic between two ends keeps its order whatever the jitter did before.
        int64_t& last = _reliable_due[{from_serial, to_serial, channel}];
        // Matters when set_conditions() shortens the delay: a packet due at 150,000 behind one due
        // at 200,000 is held until 200,000, and its higher number keeps it second. Other channels
        // are not held back.
        due = std::max(due, last);
        last = due;
    }
    to->deliver(Packet{due, ++_seq, from_serial, kind, channel, mode, {data.begin(), data.end()}});
}

void MemoryNetwork::_forget(int serial) {
    _endpoints.erase(serial);
    // Matched by serial and not by port, since a new host may have taken the port after this one
    // closed.
    std::erase_if(_hosts, [&](auto& kv) { return kv.second == serial; });
}

}  // namespace tob
