// A browser page cannot send datagrams, so it has no ENet. Until it joins hosts over a WebSocket,
// its games are played inside the page alone, over the in-process network: the menu offers no
// hosting there, and the test modes may host a round with bots.
#include "engine/net/memory_transport.h"
#include "game/shell/transports.h"

namespace game {

std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock, tob::HttpSite&) {
    return std::make_unique<tob::MemoryNetwork>(clock);
}

}  // namespace game
