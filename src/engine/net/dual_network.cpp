/*
 * Opens the ENet listener and then the browser listener, and joins them into one transport when
 * both succeed. Both draw on the same PeerSeats, made for max_clients.
 */
#include "engine/net/dual_network.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/net/joint_host.h"

namespace tob {

std::unique_ptr<Transport> DualNetwork::host(uint16_t port, int max_clients, int& error, uint32_t protocol) {
    auto seats = std::make_shared<PeerSeats>(max_clients);
    auto native = enet.host_sharing(port, seats, error, protocol);
    // Reset before the early return, so that a failed call does not leave the previous result
    // showing.
    web_listening = false;
    web_error = 0;
    if (!native) return nullptr;
    web.bind_address = enet.bind_address;
    auto browsers = web.host_sharing(web_port, seats, web_error, protocol);
    // A failure here leaves `error` alone and is reported through web_error.
    if (!browsers) {
        warn("browsers cannot join: port " + std::to_string(web_port) + ": " + std::strerror(web_error));
        return native;
    }
    web_listening = true;
    std::vector<std::unique_ptr<Transport>> parts;
    parts.push_back(std::move(native));
    parts.push_back(std::move(browsers));
    return std::make_unique<JointHost>(std::move(parts));
}

}  // namespace tob
