#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tob {

// The bytes in gzip form (RFC 1952), as browsers take them with Content-Encoding: gzip. Empty when
// zlib fails.
std::vector<uint8_t> gzip_compress(std::span<const uint8_t> data);

}  // namespace tob
