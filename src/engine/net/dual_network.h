#pragma once
#include <cstdint>
#include <string>

#include "engine/core/clock.h"
#include "engine/net/enet_transport.h"
#include "engine/net/http_site.h"
#include "engine/net/ws_network.h"

namespace tob {

// ENet between desktops, and hosts that also let browsers in: a host listens on its game port with
// ENet and on `web_port` with HTTP (serving `site`) and WebSockets, all its clients one set of peers
// within one limit. Should the web port be taken, the host goes on for desktops alone.
class DualNetwork final : public TransportFactory {
  public:
    DualNetwork(const Clock& clock, HttpSite& site) : web(clock, site) {}

    EnetNetwork enet;
    WsNetwork web;
    uint16_t web_port = 24692;
    // Whether the last host() could listen for browsers, and the system's error code when not.
    bool web_listening = false;
    int web_error = 0;

    // Both listeners bind enet.bind_address.
    std::unique_ptr<Transport> host(uint16_t port, int max_clients, int& error,
                                    uint32_t protocol = 0) override;
    // Desktops join over ENet.
    std::unique_ptr<Transport> join(const std::string& address, uint16_t port,
                                    uint32_t protocol = 0) override {
        return enet.join(address, port, protocol);
    }
};

}  // namespace tob
