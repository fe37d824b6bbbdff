#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/wire.h"

namespace game {

inline constexpr int MAX_NAME_CHARS = 12;
// A clean name in UTF-8 bytes at most.
inline constexpr size_t MAX_NAME_BYTES = MAX_NAME_CHARS * 4;

// Whether a name may hold the character: the Latin letters, digits and punctuation, Hangul, and the
// few symbols Korean keyboards offer, which the game's font draws. The set is fixed here rather than
// asked of a font, so that every host judges a name alike whatever fonts its device has. Bars
// separate fields of report lines and are never part of a name; of the spaces only the plain one is.
bool name_char(char32_t cp);

// A player's name as every peer shows it: controls, invisible marks and characters outside
// name_char() dropped, spaces of every kind made plain and trimmed from both ends, at most
// MAX_NAME_CHARS characters; `blank` when nothing is left.
std::string clean_name(std::string_view raw, std::string_view blank = "플레이어");

// The rule for a name on the wire: valid UTF-8 no longer than the wire allows, read as clean_name()
// makes it, so that no handler sees a raw name. `or_nobody` keeps an empty name empty, for fields
// where that means nobody.
struct Name {
    bool or_nobody = false;

    void put(tob::WireWriter& w, const std::string& v) const { w.str(v); }
    void get(tob::WireReader& r, std::string& v) const;
    std::string describe() const;
};

}  // namespace game
