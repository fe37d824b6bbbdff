#pragma once
#include <memory>

#include "engine/core/clock.h"
#include "engine/net/transport.h"

namespace game {

// What this platform hosts and joins games over: ENet on a desktop. A browser page has no UDP; its
// build links its own choice instead of this one.
std::unique_ptr<tob::TransportFactory> platform_transports(const tob::Clock& clock);

}  // namespace game
