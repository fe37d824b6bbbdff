#include "game/session/names.h"

#include "engine/core/utf8.h"
#include "engine/text/font.h"

namespace game {

namespace {

bool within(char32_t cp, char32_t lo, char32_t hi) {
    return cp >= lo && cp <= hi;
}

// Spaces of every kind: each counts as one plain space.
bool is_space(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || within(cp, 0x2000, 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// The name without its surrounding spaces and cut to its length; empty when nothing is left.
std::string cleaned(std::string_view raw) {
    std::u32string kept;
    for (size_t i = 0; i < raw.size();) {
        uint32_t cp = 0;
        const size_t n = tob::utf8_sequence_length(raw, i, cp);
        i += n == 0 ? 1 : n;
        if (n == 0) continue;
        if (is_space(cp)) {
            if (!kept.empty()) kept += U' ';
        } else if (name_char(cp)) {
            kept += cp;
        }
    }
    if (kept.size() > size_t(MAX_NAME_CHARS)) kept.resize(size_t(MAX_NAME_CHARS));
    while (!kept.empty() && kept.back() == U' ') kept.pop_back();
    return tob::utf8_encode(kept);
}

}  // namespace

bool name_char(char32_t cp) {
    if (cp == '|') return false;
    return within(cp, 0x20, 0x7E) ||                      // ASCII, the plain space too
           (within(cp, 0xA1, 0x17F) && cp != 0xAD) ||     // Latin-1 and Latin Extended-A
           within(cp, 0x2010, 0x2027) || cp == 0x2030 ||  // dashes, quotes, bullets, ellipsis
           cp == 0x203B || cp == 0x20A9 ||                // reference mark, won sign
           cp == 0x2605 || cp == 0x2606 || cp == 0x2661 || cp == 0x2665 || cp == 0x266A || cp == 0x266C ||
           within(cp, 0x3001, 0x3003) || within(cp, 0x3008, 0x3011) || cp == 0x301C ||  // CJK punctuation
           within(cp, 0x1100, 0x11FF) || within(cp, 0x3131, 0x318E) ||                  // Hangul jamo
           within(cp, 0xAC00, 0xD7A3) ||                                                // Hangul syllables
           within(cp, 0xFF01, 0xFF5E);                                                  // full-width forms
}

std::string clean_name(std::string_view raw, std::string_view blank) {
    std::string name = cleaned(raw);
    return name.empty() ? std::string(blank) : name;
}

void Name::get(tob::WireReader& r, std::string& v) const {
    const std::string raw = r.str();
    if (!tob::valid_utf8(raw)) r.refuse();
    v = or_nobody ? cleaned(raw) : clean_name(raw);
}

std::string Name::describe() const {
    return "name[<=" + std::to_string(MAX_NAME_CHARS) + (or_nobody ? "]?" : "]");
}

}  // namespace game
