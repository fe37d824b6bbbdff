#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tob {

// Standard base64 with padding (RFC 4648, section 4).
std::string base64_encode(std::span<const uint8_t> data);

}  // namespace tob
