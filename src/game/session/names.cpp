#include "game/session/names.h"

#include <cstdint>

#include "engine/core/utf8.h"

namespace game {

namespace {

bool is_control(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Characters that draw nothing yet reorder or join what is around them, so a name could hide or
// disguise itself: marks and embeddings of text direction, zero-width spaces and joiners, the
// byte order mark, line and paragraph separators, and the soft hyphen.
bool is_invisible(uint32_t cp) {
    return cp == 0x00AD || cp == 0x061C || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string visible_text(std::string_view raw) {
    std::string kept;
    for (size_t i = 0; i < raw.size();) {
        uint32_t cp = 0;
        const size_t n = tob::utf8_sequence_length(raw, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (!is_control(cp) && !is_invisible(cp)) kept.append(raw, i, n);
        i += n;
    }
    return kept;
}

std::string clean_name(std::string_view raw) {
    // Bars go first so that bars between spaces cannot shield them from the trim.
    std::string text = visible_text(raw);
    std::erase(text, '|');
    const std::string_view name = trim(text);
    size_t end = 0;
    for (int chars = 0; end < name.size() && chars < MAX_NAME_CHARS; ++chars) end += tob::utf8_sequence_length(name, end);
    const std::string_view cut = trim(name.substr(0, end));
    return cut.empty() ? "플레이어" : std::string(cut);
}

}  // namespace game
