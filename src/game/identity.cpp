#include "game/identity.h"

#include "engine/text/font.h"

namespace game {

void use_game_font(const std::filesystem::path& cache) {
    // U+AC00 ("가"): fontconfig counts a face as Korean on a few Hangul jamo alone.
    tob::Font::request({{"NanumSquareRound"}, "ko", U'\uAC00', cache});
}

}  // namespace game
