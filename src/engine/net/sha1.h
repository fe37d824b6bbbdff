#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace tob {

// SHA-1 of a byte string. Only for the WebSocket handshake, which fixes this hash; never for anything
// that must resist forgery.
std::array<uint8_t, 20> sha1(std::span<const uint8_t> data);

}  // namespace tob
