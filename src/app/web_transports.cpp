// A browser page cannot send datagrams, so it has no ENet: it joins the host that served it over a
// WebSocket, and hosts nothing.
#include "engine/net/ws_network.h"
#include "game/shell/transports.h"

namespace game {

std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock, tob::HttpSite&) {
    return std::make_unique<tob::WsNetwork>(clock);
}

}  // namespace game
