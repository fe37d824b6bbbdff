/*
 * Builds both ends of a WebSocket transport: the two host calls end in host_sharing(), which needs
 * a site to serve, while join() works without one and hands over to join_ws_host().
 */
#include "engine/net/ws_network.h"

#include <cerrno>

#include "engine/net/ws_client.h"

namespace tob {

std::unique_ptr<Transport> WsNetwork::host(uint16_t port, int max_clients, int& error, uint32_t protocol) {
    // A lone host gets seats of its own, so max_clients counts its clients alone.
    return host_sharing(port, std::make_shared<PeerSeats>(max_clients), error, protocol);
}

std::unique_ptr<WsHost> WsNetwork::host_sharing(uint16_t port, std::shared_ptr<PeerSeats> seats, int& error,
                                                uint32_t protocol) {
    if (!_site) {
        error = EOPNOTSUPP;
        return nullptr;
    }
    auto h = std::make_unique<WsHost>(*_site, _clock, std::move(seats), protocol);
    if (!h->listen(bind_address, port, error)) return nullptr;
    return h;
}

std::unique_ptr<Transport> WsNetwork::join(const std::string& address, uint16_t port, uint32_t protocol) {
    return join_ws_host(_clock, address, port, protocol);
}

}  // namespace tob
