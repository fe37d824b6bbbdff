/*
 * Packs each group of up to three bytes into a 24-bit number and writes it as four 6-bit digits.
 */
#include "engine/net/base64.h"

#include <algorithm>

namespace tob {

std::string base64_encode(std::span<const uint8_t> data) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        // A last group of one byte, 0x4D, splits into 19 and 16 and gives "TQ==".
        const size_t n = std::min<size_t>(3, data.size() - i);
        uint32_t v = uint32_t{data[i]} << 16;
        if (n > 1) v |= uint32_t{data[i + 1]} << 8;
        if (n > 2) v |= data[i + 2];
        out += DIGITS[v >> 18 & 63];
        out += DIGITS[v >> 12 & 63];
        out += n > 1 ? DIGITS[v >> 6 & 63] : '=';
        out += n > 2 ? DIGITS[v & 63] : '=';
    }
    return out;
}

}  // namespace tob
