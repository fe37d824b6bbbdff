#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/net/http_server.h"
#include "engine/net/http_site.h"
#include "engine/net/peer_seats.h"
#include "engine/net/transport.h"
#include "engine/net/ws_link.h"

namespace tob {

// A host for clients on WebSockets, on the port that also serves `site` over HTTP. Clients present
// the host's protocol in their first message and get their id in the host's first; the seats may be
// shared with another listener of the same game.
class WsHost final : public Transport {
  public:
    WsHost(HttpSite& site, const Clock& clock, std::shared_ptr<PeerSeats> seats, uint32_t protocol);
    ~WsHost() override;

    // Listens on a numeric address (empty: every interface); false with the system's error code.
    bool listen(const std::string& address, uint16_t port, int& error);
    uint16_t port() const { return _server.port(); }

    int my_id() const override { return PEER_HOST; }
    bool is_host() const override { return true; }
    std::vector<int> peers() const override;
    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override;
    void send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) override;
    void poll() override;
    void flush() override;
    void close() override;
    void disconnect(int peer) override;

    // Bytes waiting to be written to a client (0 for one we do not know).
    size_t backlog(int peer) const;
    // Open HTTP connections and upgraded sockets that have not yet said which protocol they speak.
    size_t connections() const { return _server.connections() + _waiting.size(); }

  private:
    template <typename F>
    void _send_where(F wanted, int channel, Delivery mode, std::span<const uint8_t> data);
    void _take(TcpSocket&& socket, std::vector<uint8_t> answer, std::vector<uint8_t> leftover);
    void _greet_waiting(int64_t now);
    // False when the link is to go; sets `id` to the seat it got.
    bool _hello(WsLink& link, int& id);
    void _serve(int id, int64_t now);
    void _drop(int id, uint16_t code);

    const Clock& _clock;
    HttpServer _server;
    std::shared_ptr<PeerSeats> _seats;
    uint32_t _protocol;
    bool _open = true;
    struct Waiting {
        WsLink link;
        int64_t since;
    };
    std::list<Waiting> _waiting;  // oldest first
    std::map<int, WsLink> _clients;
    std::vector<uint8_t> _frame;
};

}  // namespace tob
