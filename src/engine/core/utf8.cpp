/*
 * Decodes and checks UTF-8 one sequence at a time, and trims ASCII white space. The lead byte
 * gives the length, each continuation byte adds six bits, and the finished value is then checked
 * against its range. Validation moves on by the returned length and stops at the first 0.
 */
#include "engine/core/utf8.h"

#include <cstdint>

namespace tob {

// Needs i < s.size(). `cp` is written while decoding, so after a 0 it may hold a partial value.
size_t utf8_sequence_length(std::string_view s, size_t i, uint32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (cc & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. The bytes C0 80 decode to 0, below
    // 0x80, so that overlong form is refused.
    static constexpr uint32_t MIN_CP[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MIN_CP[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

size_t utf8_sequence_length(std::string_view s, size_t i) {
    uint32_t cp = 0;
    return utf8_sequence_length(s, i, cp);
}

bool valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8_sequence_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

bool is_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string trim_space(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && is_space(s[a])) ++a;
    while (b > a && is_space(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

}  // namespace tob
