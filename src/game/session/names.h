#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

inline constexpr int MAX_NAME_CHARS = 12;
// A clean name in UTF-8 bytes at most.
inline constexpr size_t MAX_NAME_BYTES = MAX_NAME_CHARS * 4;

// Text from a peer or the command line made safe to show and to print on one report line: bytes
// that are not UTF-8, control characters (C0, DEL, C1: line breaks and tabs too) and the invisible
// characters that change the direction of text or have no width are dropped.
std::string visible_text(std::string_view raw);

// A registered player's name: visible text without bars and surrounding white space, at most
// MAX_NAME_CHARS characters; "플레이어" when nothing is left.
std::string clean_name(std::string_view raw);

}  // namespace game
