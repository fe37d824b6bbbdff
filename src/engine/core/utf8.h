#pragma once
#include <cstddef>
#include <string_view>

namespace tob {

// Length of the well-formed UTF-8 sequence that starts at s[i] (no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0 when there is none.
size_t utf8_sequence_length(std::string_view s, size_t i);

bool valid_utf8(std::string_view s);

}  // namespace tob
