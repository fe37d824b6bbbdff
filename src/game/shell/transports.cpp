#include "game/shell/transports.h"

#include "engine/net/enet_transport.h"

namespace game {

std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock&) {
    return std::make_unique<tob::EnetNetwork>();
}

}  // namespace game
