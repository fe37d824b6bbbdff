/*
 * Creates the network that hosts and joins games, with PAGE_PORT as its web port; the caller owns
 * it.
 */
#include "game/shell/transports.h"

#include "engine/net/dual_network.h"
#include "game/session/page_link.h"

namespace game {

std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock, tob::HttpSite& site) {
    auto network = std::make_unique<tob::DualNetwork>(clock, site);
    network->web_port = PAGE_PORT;
    return network;
}

}  // namespace game
