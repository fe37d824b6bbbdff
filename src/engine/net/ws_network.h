#pragma once
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/net/http_site.h"
#include "engine/net/peer_seats.h"
#include "engine/net/transport.h"
#include "engine/net/ws_host.h"

namespace tob {

// Hosts and clients on WebSockets. A host serves `site` over HTTP on the same port.
class WsNetwork final : public TransportFactory {
  public:
    WsNetwork(const Clock& clock, HttpSite& site) : _clock(clock), _site(&site) {}
    // Joins only, as a page in a browser does: its hosts fail with EOPNOTSUPP.
    explicit WsNetwork(const Clock& clock) : _clock(clock) {}

    std::string bind_address;  // empty: every interface

    std::unique_ptr<Transport> host(uint16_t port, int max_clients, int& error,
                                    uint32_t protocol = 0) override;
    // A host whose clients take their places from `seats`, shared with another listener.
    std::unique_ptr<WsHost> host_sharing(uint16_t port, std::shared_ptr<PeerSeats> seats, int& error,
                                         uint32_t protocol);
    std::unique_ptr<Transport> join(const std::string& address, uint16_t port,
                                    uint32_t protocol = 0) override;

  private:
    const Clock& _clock;
    HttpSite* _site = nullptr;
};

}  // namespace tob
