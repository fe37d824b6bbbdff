#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tob {

// Length of the well-formed UTF-8 sequence that starts at s[i] (no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0 when there is none. Sets `cp` to its code point when there is one.
size_t utf8_sequence_length(std::string_view s, size_t i, uint32_t& cp);
size_t utf8_sequence_length(std::string_view s, size_t i);

bool valid_utf8(std::string_view s);

// The text without the ASCII white space at either end.
std::string trim_space(std::string_view s);

}  // namespace tob
