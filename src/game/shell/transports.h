#pragma once
#include <memory>

#include "engine/core/clock.h"
#include "engine/net/http_site.h"
#include "engine/net/transport.h"

namespace game {

// What this platform hosts and joins games over: on a desktop ENet, with browsers let in over
// WebSockets on the port beside it, where `site` is served. A browser page has no UDP; its build
// links its own choice instead of this one.
std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock, tob::HttpSite& site);

}  // namespace game
