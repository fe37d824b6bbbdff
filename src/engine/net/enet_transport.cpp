#include "engine/net/enet_transport.h"

#include <enet/enet.h>

#include <cerrno>
#include <map>

#include "engine/core/rng.h"

namespace tob {

namespace {

// ENet's defaults let a peer park 32 MiB with us; a game peer never needs more than a few packets.
constexpr size_t MAX_WAITING_DATA = 256 * 1024;
constexpr enet_uint32 TIMEOUT_LIMIT = 32;
constexpr enet_uint32 TIMEOUT_MIN_MS = 3000;
constexpr enet_uint32 TIMEOUT_MAX_MS = 10000;
constexpr size_t ID_BYTES = 4;

void harden(ENetHost* h) {
    h->checksum = enet_crc32;
    h->maximumPacketSize = TRANSPORT_MAX_PACKET;
    h->maximumWaitingData = MAX_WAITING_DATA;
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

// The peer's game id lives in peer->data: ENet resets the peer before its disconnect event arrives.
int id_of(const ENetPeer* p) {
    return static_cast<int>(reinterpret_cast<intptr_t>(p->data));
}

class EnetHost final : public Transport {
  public:
    EnetHost(ENetHost* h, int max_clients, uint32_t protocol)
        : _host(h), _max_clients(max_clients), _protocol(protocol) {}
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
        ENetEvent ev;
        while (_host && enet_host_service(_host, &ev, 0) > 0) {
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
                    if (id != 0 && _clients.erase(id)) peer_left.emit(id);
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
    }

    void flush() override {
        if (_host) enet_host_flush(_host);
    }

    void close() override {
        if (!_host) return;
        for (auto& [id, peer] : _clients) enet_peer_disconnect_now(peer, 0);
        _clients.clear();
        enet_host_flush(_host);
        enet_host_destroy(_host);
        _host = nullptr;
    }

  private:
    // One packet, shared by every client it goes to.
    template <typename F>
    void _send_where(F wanted, int channel, Delivery mode, std::span<const uint8_t> data) {
        if (!_host || !sendable(channel, data)) return;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags_for(mode));
        if (!packet) return;
        for (auto& [id, peer] : _clients)
            if (wanted(id)) enet_peer_send(peer, static_cast<enet_uint8>(channel), packet);
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void _accept(ENetPeer* peer, enet_uint32 protocol) {
        peer->data = nullptr;
        if (protocol != _protocol) return enet_peer_disconnect(peer, static_cast<enet_uint32>(JoinRefusal::OTHER_VERSION));
        if (static_cast<int>(_clients.size()) >= _max_clients)
            return enet_peer_disconnect(peer, static_cast<enet_uint32>(JoinRefusal::FULL));
        int id;
        do {
            id = static_cast<int>(global_rng().randi_range(PEER_ID_MIN, PEER_ID_MAX));
        } while (_clients.contains(id));
        peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
        enet_peer_timeout(peer, TIMEOUT_LIMIT, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
        _clients[id] = peer;
        // The id goes first on the reliable channel, so the client knows it before any call arrives.
        const uint8_t bytes[ID_BYTES] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                         static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
        ENetPacket* packet = enet_packet_create(bytes, ID_BYTES, ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
    }

    ENetHost* _host;
    int _max_clients;
    uint32_t _protocol;
    std::map<int, ENetPeer*> _clients;
};

class EnetClient final : public Transport {
  public:
    EnetClient(ENetHost* h, ENetPeer* peer) : _host(h), _peer(peer) {}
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
        ENetEvent ev;
        while (_host && enet_host_service(_host, &ev, 0) > 0) {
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
                    return;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
    }

    void flush() override {
        if (_host) enet_host_flush(_host);
    }

    void close() override {
        if (!_host) return;
        enet_peer_disconnect_now(_peer, 0);
        _shutdown();
    }

  private:
    void _shutdown() {
        enet_host_flush(_host);
        enet_host_destroy(_host);
        _host = nullptr;
        _peer = nullptr;
    }

    ENetHost* _host;
    ENetPeer* _peer;
    int _my_id = 0;
};

}  // namespace

EnetNetwork::EnetNetwork() : _ready(enet_initialize() == 0) {}

EnetNetwork::~EnetNetwork() {
    if (_ready) enet_deinitialize();
}

std::unique_ptr<Transport> EnetNetwork::host(uint16_t port, int max_clients, int& error, uint32_t protocol) {
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    addr.port = port;
    if (!bind_address.empty() && enet_address_set_host_ip(&addr, bind_address.c_str()) != 0) {
        error = EINVAL;
        return nullptr;
    }
    errno = 0;
    // One spare slot, so that a client over the limit is told no rather than left waiting.
    ENetHost* h =
        _ready ? enet_host_create(&addr, static_cast<size_t>(max_clients) + 1, TRANSPORT_CHANNELS, 0, 0)
               : nullptr;
    if (!h) {
        error = errno != 0 ? errno : -1;
        return nullptr;
    }
    harden(h);
    return std::make_unique<EnetHost>(h, max_clients, protocol);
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
    enet_peer_timeout(peer, TIMEOUT_LIMIT, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
    return std::make_unique<EnetClient>(h, peer);
}

}  // namespace tob
