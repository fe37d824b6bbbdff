#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace tob {

// Peer ids: the host is always 1; clients get random ids in 2 .. 2^31 - 1 from the host.
inline constexpr int PEER_HOST = 1;
// Address for "every connected peer" in Transport::send.
inline constexpr int PEER_ALL = 0;
inline constexpr int PEER_ID_MIN = 2;
inline constexpr int PEER_ID_MAX = 0x7FFFFFFF;

inline constexpr int TRANSPORT_CHANNELS = 3;
inline constexpr size_t TRANSPORT_MAX_PACKET = 64 * 1024;
// Seconds without a single datagram after which a connected peer counts as gone. Every transport
// keeps a silent link alive with traffic of its own well within this.
inline constexpr double TRANSPORT_SILENCE_LIMIT = 2.5;

enum class Delivery : uint8_t {
    RELIABLE,
    UNRELIABLE,
    // Unreliable, and older packets than the newest delivered one on the channel are dropped.
    UNRELIABLE_ORDERED,
};

// Why a join did not get through. A host says FULL or OTHER_VERSION when it turns a client away;
// anything else (no host, no answer) is NO_ANSWER.
enum class JoinRefusal : uint8_t { NO_ANSWER, FULL, OTHER_VERSION };

// One end of a star-shaped game connection: a host with its clients, or a client with its host.
// Clients only ever talk to the host. Everything arrives through the signals, raised inside poll().
class Transport {
  public:
    virtual ~Transport() = default;

    // 1 on the host; on a client 0 until the host has told it its id.
    virtual int my_id() const = 0;
    virtual bool is_host() const = 0;
    // True for the placeholder that stands in while no game runs.
    virtual bool is_offline() const { return false; }
    // Ids of the peers we can send to (on a client: the host, once connected).
    virtual std::vector<int> peers() const = 0;

    // Sends to one peer or to PEER_ALL; unknown peers and oversized packets are dropped.
    virtual void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) = 0;
    // Host: sends to every client but one (the relay of a client's call to all).
    virtual void send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) {
        for (int peer : peers())
            if (peer != except) send(peer, channel, mode, data);
    }
    // Delivers everything that has arrived. After close() or a handler's leave it delivers nothing more.
    virtual void poll() = 0;
    // Puts what was sent this frame on the wire now rather than at the next poll.
    virtual void flush() {}
    // Disconnects politely; the object stays valid but inert.
    virtual void close() = 0;
    // Host: lets one client go (peer_left follows); clients have only the host, and close() instead.
    virtual void disconnect(int /*peer*/) {}

    // Client: the host accepted us and told us our id.
    Signal<> connected;
    // Client: the host could not be reached or turned us away.
    Signal<JoinRefusal> connection_failed;
    // Client: the established connection to the host is gone, or the host fell silent.
    Signal<> host_lost;
    // Host: a client with an assigned id left or fell silent.
    Signal<int> peer_left;
    // A packet from a peer (on a client always from the host).
    Signal<int, int, std::span<const uint8_t>> received;
};

// Makes hosts and clients; the game holds one, tests inject an in-memory one.
class TransportFactory {
  public:
    virtual ~TransportFactory() = default;
    // A host on `port` accepting at most `max_clients`, each presenting `protocol` when it joins (a
    // client with another is refused as OTHER_VERSION). On failure returns null and sets `error`.
    virtual std::unique_ptr<Transport> host(uint16_t port, int max_clients, int& error,
                                            uint32_t protocol = 0) = 0;
    // A client connecting to a numeric address; null when the address cannot be used at all.
    virtual std::unique_ptr<Transport> join(const std::string& address, uint16_t port,
                                            uint32_t protocol = 0) = 0;
};

// Stands in while no game runs: id 1, nobody to talk to, nothing ever arrives.
class OfflineTransport final : public Transport {
  public:
    int my_id() const override { return PEER_HOST; }
    bool is_host() const override { return true; }
    bool is_offline() const override { return true; }
    std::vector<int> peers() const override { return {}; }
    void send(int, int, Delivery, std::span<const uint8_t>) override {}
    void poll() override {}
    void close() override {}
};

}  // namespace tob
