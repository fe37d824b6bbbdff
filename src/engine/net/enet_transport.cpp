#include "engine/net/enet_transport.h"

#include <enet/enet.h>
#include <enet/time.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "engine/net/peer_seats.h"

namespace tob {

namespace {

// ENet's defaults let a peer park 32 MiB with us; a game peer never needs more than a few packets.
constexpr size_t MAX_WAITING_DATA = 256 * 1024;
// A peer is gone when nothing at all has come from it for TRANSPORT_SILENCE_LIMIT. ENet's own time-out
// on unanswered reliable packets stays far behind that, so a lossy link is not mistaken for a dead one.
constexpr enet_uint32 SILENCE_MS = static_cast<enet_uint32>(TRANSPORT_SILENCE_LIMIT * 1000);
constexpr enet_uint32 TIMEOUT_LIMIT = 32;
constexpr enet_uint32 TIMEOUT_MIN_MS = 20000;
constexpr enet_uint32 TIMEOUT_MAX_MS = 30000;
// ENet doubles a reliable packet's retransmission time-out at every loss without end: at 40 % loss a
// phase change could wait many seconds for its next try. We retry at least this often instead.
constexpr enet_uint32 RETRY_MAX_MS = 150;
constexpr size_t ID_BYTES = 4;
// A connection still being set up (or refused and being taken down) after this long holds its slot
// for nobody: a client that sends a connect request and never answers our reply.
constexpr enet_uint32 HANDSHAKE_LIMIT_MS = 2000;
// Service calls one poll may make. The kernel's receive buffer holds a few hundred datagrams at most,
// so no flood keeps a poll at this bound for long: past it the kernel drops the surplus instead.
constexpr int MAX_SERVICE_CALLS = 1024;

// What we keep of a peer beyond ENet's record, in peer->data: ENet resets the peer before its
// disconnect event arrives.
struct Link {
    int id = 0;
    enet_uint32 heard = 0;  // ENet time of the last datagram from the peer
};

Link* link_of(const ENetPeer* p) {
    return static_cast<Link*>(p->data);
}

int id_of(const ENetPeer* p) {
    const Link* link = link_of(p);
    return link ? link->id : 0;
}

// The peer a datagram is for, by the header ENet reads it with (the receiver's slot, the session and
// the checksum that only that connection knows), or null when it is for no connected peer.
ENetPeer* addressee(ENetHost* host) {
    ENetProtocolHeader header;
    if (host->receivedDataLength < sizeof header.peerID + sizeof(enet_uint32)) return nullptr;
    std::memcpy(&header.peerID, host->receivedData, sizeof header.peerID);
    const enet_uint16 word = ENET_NET_TO_HOST_16(header.peerID);
    const enet_uint16 slot = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    const enet_uint8 session =
        (word & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT;
    if (slot >= host->peerCount) return nullptr;
    ENetPeer* peer = &host->peers[slot];
    if (!peer->data || peer->address.host != host->receivedAddress.host ||
        peer->address.port != host->receivedAddress.port ||
        (peer->outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer->incomingSessionID))
        return nullptr;
    // The checksum stands where the header's send time would end, with the connection's id in its
    // place while it is computed.
    const size_t at = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof header : sizeof header.peerID);
    if (host->receivedDataLength < at + sizeof(enet_uint32)) return nullptr;
    enet_uint32 sent;
    std::memcpy(&sent, host->receivedData + at, sizeof sent);
    std::memcpy(host->receivedData + at, &peer->connectID, sizeof sent);
    ENetBuffer buffer;
    buffer.data = host->receivedData;
    buffer.dataLength = host->receivedDataLength;
    const enet_uint32 want = host->checksum(&buffer, 1);
    std::memcpy(host->receivedData + at, &sent, sizeof sent);
    return want == sent ? peer : nullptr;
}

// When each peer slot of a hosting ENetHost was first seen mid-handshake (0 when it is not in one), by
// host: ENet's intercept is a plain function, and an ENetHost has no room for anything of ours.
std::map<const ENetHost*, std::vector<enet_uint32>>& handshake_starts() {
    static std::map<const ENetHost*, std::vector<enet_uint32>> starts;
    return starts;
}

bool half_open(const ENetPeer& p) {
    return !p.data && p.state != ENET_PEER_STATE_DISCONNECTED && p.state != ENET_PEER_STATE_CONNECTED;
}

bool is_connect_request(const ENetHost* host) {
    enet_uint16 word;
    if (host->receivedDataLength < sizeof word) return false;
    std::memcpy(&word, host->receivedData, sizeof word);
    word = ENET_NET_TO_HOST_16(word);
    const enet_uint16 slot = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    const size_t command = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2) + sizeof(enet_uint32);
    return slot == ENET_PROTOCOL_MAXIMUM_PEER_ID && host->receivedDataLength > command &&
           (host->receivedData[command] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

// A connect request finds a free slot: when every one is taken, the handshake that has waited
// longest gives its slot up. Requests that are never completed then only ever push out each other.
void make_room(ENetHost* host) {
    auto it = handshake_starts().find(host);
    if (it == handshake_starts().end()) return;
    std::vector<enet_uint32>& since = it->second;
    since.resize(host->peerCount, 0);
    ENetPeer* oldest = nullptr;
    const enet_uint32 now = enet_time_get() | 1;
    const auto started = [&](const ENetPeer* p) {
        return since[size_t(p - host->peers)] ? since[size_t(p - host->peers)] : now;
    };
    for (ENetPeer* p = host->peers; p < host->peers + host->peerCount; ++p) {
        if (p->state == ENET_PEER_STATE_DISCONNECTED) return;
        if (half_open(*p) && (!oldest || ENET_TIME_LESS(started(p), started(oldest)))) oldest = p;
    }
    if (!oldest) return;
    since[size_t(oldest - host->peers)] = 0;
    enet_peer_reset(oldest);
}

// Sees every datagram before ENet parses it, so that silence counts from the last datagram of any
// kind (states, acknowledgements, ENet's own pings) on the connection: never from another connection
// at the same address, which could keep a dead one's slot held without end.
int ENET_CALLBACK note_arrival(ENetHost* host, ENetEvent*) {
    if (ENetPeer* peer = addressee(host))
        link_of(peer)->heard = enet_time_get();
    else if (is_connect_request(host))
        make_room(host);
    return 0;
}

bool silent(const Link& link) {
    return ENET_TIME_DIFFERENCE(enet_time_get(), link.heard) >= SILENCE_MS;
}

void harden(ENetHost* h) {
    h->checksum = enet_crc32;
    h->maximumPacketSize = TRANSPORT_MAX_PACKET;
    h->maximumWaitingData = MAX_WAITING_DATA;
    h->intercept = note_arrival;
}

// Long reliable time-outs (silence decides), and no slowing of our unreliable packets when the link
// jitters: dropping states there would only make a poor link look dead.
void tune(ENetPeer* peer) {
    enet_peer_timeout(peer, TIMEOUT_LIMIT, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
}

void cap_retries(ENetPeer* peer) {
    ENetList& sent = peer->sentReliableCommands;
    if (enet_list_empty(&sent)) return;
    for (ENetListIterator it = enet_list_begin(&sent); it != enet_list_end(&sent); it = enet_list_next(it)) {
        auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
        command->roundTripTimeout = std::min(command->roundTripTimeout, RETRY_MAX_MS);
    }
    const auto* first = static_cast<const ENetOutgoingCommand*>(enet_list_front(&sent));
    const enet_uint32 due = first->sentTime + first->roundTripTimeout;
    if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
}

enet_uint32 flags_for(Delivery mode) {
    switch (mode) {
        case Delivery::RELIABLE:
            return ENET_PACKET_FLAG_RELIABLE;
        case Delivery::UNRELIABLE:
            return ENET_PACKET_FLAG_UNSEQUENCED;
        case Delivery::UNRELIABLE_ORDERED:
            return 0;
    }
    return 0;
}

bool sendable(int channel, std::span<const uint8_t> data) {
    return channel >= 0 && channel < TRANSPORT_CHANNELS && data.size() <= TRANSPORT_MAX_PACKET;
}

JoinRefusal refusal(enet_uint32 reason) {
    if (reason == static_cast<enet_uint32>(JoinRefusal::FULL)) return JoinRefusal::FULL;
    if (reason == static_cast<enet_uint32>(JoinRefusal::OTHER_VERSION)) return JoinRefusal::OTHER_VERSION;
    return JoinRefusal::NO_ANSWER;
}

// True while a datagram, even an empty one, waits on the socket.
bool datagram_waiting(ENetSocket socket) {
    char byte;
    return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
}

// Hands every event to `handle` until nothing waits on the socket. ENet's service stops reading at an
// empty datagram as if the socket were empty, and at one too long for its buffer with an error; a
// trickle of either would leave honest packets a frame behind each, so service is called again while
// anything waits. `host` is re-read after each event, since a handler may destroy it.
template <typename F>
void drain(ENetHost* const& host, F handle) {
    ENetEvent ev;
    for (int calls = 0; host && calls < MAX_SERVICE_CALLS; ++calls) {
        if (enet_host_service(host, &ev, 0) > 0)
            handle(ev);
        else if (!datagram_waiting(host->socket))
            return;
    }
}

class EnetHost final : public Transport {
  public:
    EnetHost(ENetHost* h, std::shared_ptr<PeerSeats> seats, uint32_t protocol)
        : _host(h), _seats(std::move(seats)), _protocol(protocol) {
        handshake_starts()[_host].assign(_host->peerCount, 0);
    }
    ~EnetHost() override { close(); }

    int my_id() const override { return PEER_HOST; }
    bool is_host() const override { return true; }
    std::vector<int> peers() const override {
        std::vector<int> out;
        for (auto& [id, p] : _clients) out.push_back(id);
        return out;
    }

    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override {
        _send_where([to](int id) { return to == PEER_ALL || to == id; }, channel, mode, data);
    }

    void send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) override {
        _send_where([except](int id) { return id != except; }, channel, mode, data);
    }

    void poll() override {
        drain(_host, [this](ENetEvent& ev) { _handle(ev); });
        _end_stalled_handshakes();
        std::vector<int> gone;
        for (auto& [id, client] : _clients) {
            if (silent(client.link))
                gone.push_back(id);
            else
                cap_retries(client.peer);
        }
        for (int id : gone) _drop(id);
    }

    void flush() override {
        if (_host) enet_host_flush(_host);
    }

    void disconnect(int id) override { _drop(id); }

    void close() override {
        if (!_host) return;
        for (auto& [id, client] : _clients) {
            client.peer->data = nullptr;
            enet_peer_disconnect_now(client.peer, 0);
            _seats->give_back(id);
        }
        _clients.clear();
        handshake_starts().erase(_host);
        enet_host_flush(_host);
        enet_host_destroy(_host);
        _host = nullptr;
    }

  private:
    struct Client {
        ENetPeer* peer = nullptr;
        Link link;
    };

    // A peer that fell silent or that we let go: its slot is freed at once (a goodbye is sent in case
    // it still listens), and the game hears it left.
    void _drop(int id) {
        auto it = _clients.find(id);
        if (!_host || it == _clients.end()) return;
        ENetPeer* peer = it->second.peer;
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
        _clients.erase(it);
        _seats->give_back(id);
        peer_left.emit(id);
    }

    void _end_stalled_handshakes() {
        if (!_host) return;
        const enet_uint32 now = enet_time_get() | 1;  // 0 means "not in a handshake"
        std::vector<enet_uint32>& starts = handshake_starts()[_host];
        for (size_t i = 0; i < _host->peerCount; ++i) {
            ENetPeer* peer = &_host->peers[i];
            enet_uint32& since = starts[i];
            if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->state == ENET_PEER_STATE_CONNECTED) {
                since = 0;
            } else if (since == 0) {
                since = now;
            } else if (ENET_TIME_DIFFERENCE(now, since) >= HANDSHAKE_LIMIT_MS && !peer->data) {
                enet_peer_reset(peer);
                since = 0;
            }
        }
    }

    void _handle(ENetEvent& ev) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                _accept(ev.peer, ev.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const int id = id_of(ev.peer);
                if (id != 0 && ev.channelID < TRANSPORT_CHANNELS)
                    received.emit(id, ev.channelID,
                                  std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const int id = id_of(ev.peer);
                ev.peer->data = nullptr;
                if (id != 0 && _clients.erase(id)) {
                    _seats->give_back(id);
                    peer_left.emit(id);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    // One packet, shared by every client it goes to.
    template <typename F>
    void _send_where(F wanted, int channel, Delivery mode, std::span<const uint8_t> data) {
        if (!_host || !sendable(channel, data)) return;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags_for(mode));
        if (!packet) return;
        for (auto& [id, client] : _clients)
            if (wanted(id)) enet_peer_send(client.peer, static_cast<enet_uint8>(channel), packet);
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void _accept(ENetPeer* peer, enet_uint32 protocol) {
        peer->data = nullptr;
        if (protocol != _protocol)
            return enet_peer_disconnect(peer, static_cast<enet_uint32>(JoinRefusal::OTHER_VERSION));
        const int id = _seats->take();
        if (id == 0) return enet_peer_disconnect(peer, static_cast<enet_uint32>(JoinRefusal::FULL));
        Client& client = _clients[id];
        client.peer = peer;
        client.link = {id, enet_time_get()};
        peer->data = &client.link;
        tune(peer);
        // The id goes first on the reliable channel, so the client knows it before any call arrives.
        const uint8_t bytes[ID_BYTES] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                         static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
        ENetPacket* packet = enet_packet_create(bytes, ID_BYTES, ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
    }

    ENetHost* _host;
    std::shared_ptr<PeerSeats> _seats;
    uint32_t _protocol;
    std::map<int, Client> _clients;  // a map keeps each Link where peer->data points
};

class EnetClient final : public Transport {
  public:
    EnetClient(ENetHost* h, ENetPeer* peer) : _host(h), _peer(peer) { peer->data = &_link; }
    ~EnetClient() override { close(); }

    int my_id() const override { return _my_id; }
    bool is_host() const override { return false; }
    std::vector<int> peers() const override {
        if (_host && _my_id != 0) return {PEER_HOST};
        return {};
    }

    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override {
        if (!_host || _my_id == 0 || !sendable(channel, data)) return;
        if (to != PEER_ALL && to != PEER_HOST) return;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags_for(mode));
        if (packet && enet_peer_send(_peer, static_cast<enet_uint8>(channel), packet) < 0)
            enet_packet_destroy(packet);
    }

    void poll() override {
        drain(_host, [this](ENetEvent& ev) { _handle(ev); });
        if (!_host || _my_id == 0) return;
        if (!silent(_link)) return cap_retries(_peer);
        close();
        host_lost.emit();
    }

    void flush() override {
        if (_host) enet_host_flush(_host);
    }

    void close() override {
        if (!_host) return;
        _peer->data = nullptr;
        enet_peer_disconnect_now(_peer, 0);
        _shutdown();
    }

  private:
    void _handle(ENetEvent& ev) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                break;  // connected once the host has told us our id
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::span<const uint8_t> data(ev.packet->data, ev.packet->dataLength);
                if (_my_id != 0) {
                    received.emit(PEER_HOST, ev.channelID, data);
                } else if (ev.channelID == 0 && data.size() == ID_BYTES) {
                    const int64_t id = data[0] | data[1] << 8 | data[2] << 16 | int64_t{data[3]} << 24;
                    if (id >= PEER_ID_MIN && id <= PEER_ID_MAX) {
                        _my_id = static_cast<int>(id);
                        _link = {PEER_HOST, enet_time_get()};
                        tune(_peer);
                        enet_packet_destroy(ev.packet);
                        connected.emit();
                        break;
                    }
                }
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const bool was_connected = _my_id != 0;
                _shutdown();
                if (was_connected)
                    host_lost.emit();
                else
                    connection_failed.emit(refusal(ev.data));
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void _shutdown() {
        enet_host_flush(_host);
        enet_host_destroy(_host);
        _host = nullptr;
        _peer = nullptr;
    }

    ENetHost* _host;
    ENetPeer* _peer;
    Link _link;
    int _my_id = 0;
};

}  // namespace

EnetNetwork::EnetNetwork() : _ready(enet_initialize() == 0) {}

EnetNetwork::~EnetNetwork() {
    if (_ready) enet_deinitialize();
}

std::unique_ptr<Transport> EnetNetwork::host(uint16_t port, int max_clients, int& error, uint32_t protocol) {
    return host_sharing(port, std::make_shared<PeerSeats>(max_clients), error, protocol);
}

std::unique_ptr<Transport> EnetNetwork::host_sharing(uint16_t port, std::shared_ptr<PeerSeats> seats,
                                                     int& error, uint32_t protocol) {
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    addr.port = port;
    if (!bind_address.empty() && enet_address_set_host_ip(&addr, bind_address.c_str()) != 0) {
        error = EINVAL;
        return nullptr;
    }
    errno = 0;
    // Spare slots many times over, so that a client over the limit is told no rather than left waiting,
    // and a flood of connect requests that are never completed pushes out only its own before an
    // honest client's handshake, a round trip long, is done.
    const size_t slots = 8 * (static_cast<size_t>(seats->capacity()) + 1);
    ENetHost* h = _ready ? enet_host_create(&addr, slots, TRANSPORT_CHANNELS, 0, 0) : nullptr;
    if (!h) {
        error = errno != 0 ? errno : -1;
        return nullptr;
    }
    harden(h);
    return std::make_unique<EnetHost>(h, std::move(seats), protocol);
}

std::unique_ptr<Transport> EnetNetwork::join(const std::string& address, uint16_t port, uint32_t protocol) {
    ENetAddress addr{};
    if (!_ready || address.empty() || enet_address_set_host_ip(&addr, address.c_str()) != 0) return nullptr;
    addr.port = port;
    ENetHost* h = enet_host_create(nullptr, 1, TRANSPORT_CHANNELS, 0, 0);
    if (!h) return nullptr;
    harden(h);
    ENetPeer* peer = enet_host_connect(h, &addr, TRANSPORT_CHANNELS, protocol);
    if (!peer) {
        enet_host_destroy(h);
        return nullptr;
    }
    return std::make_unique<EnetClient>(h, peer);
}

}  // namespace tob
