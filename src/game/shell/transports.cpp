#include "game/shell/transports.h"

#include "engine/net/dual_network.h"

namespace game {

std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock, tob::HttpSite& site) {
    return std::make_unique<tob::DualNetwork>(clock, site);
}

}  // namespace game
