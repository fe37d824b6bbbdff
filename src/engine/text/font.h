#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {

// One rasterised glyph at a size and outline width. `offset` is the bitmap's top-left corner
// relative to the pen on the baseline (y down); `uv` is its place in the atlas page.
struct Glyph {
    float advance = 0.0f;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uv0{0.0f}, uv1{0.0f};
    std::shared_ptr<const Image> page;  // a coverage image; null for blank glyphs
};

// A scalable font. Glyphs are rasterised when first asked for and packed into one atlas for every
// size and outline width, so any Hangul syllable a player types can be drawn without rasterising
// the whole script at start.
class Font {
  public:
    virtual ~Font() = default;
    // outline > 0 gives the stroked border glyph of that width in pixels.
    virtual const Glyph& glyph(char32_t cp, int size, int outline = 0) = 0;
    virtual float ascent(int size) = 0;
    virtual float descent(int size) = 0;  // positive, below the baseline
    virtual float line_height(int size) = 0;
    virtual float kerning(char32_t left, char32_t right, int size) = 0;
    // Width of one line of text (no wrapping).
    float measure(std::string_view utf8, int size);
    // Glyphs rasterised so far, for the start-up budget.
    virtual size_t glyphs_rasterised() const = 0;
    // The files of its faces, in the order they are tried (none for a font made in memory).
    virtual std::vector<std::string> files() const { return {}; }

    // What the program wants of its font, said once at start-up before any text is drawn: the
    // families to try first, the language every face must cover, and a character that proves it
    // (fontconfig's language sets are coarse). Without a request any scalable face serves.
    // `cache` is the file where the lookup's result is remembered between starts (none when
    // empty): the next start opens those faces without asking fontconfig, as long as each file is
    // unchanged. Only a result led by the first family asked for is remembered, so that one
    // installed later is not missed.
    struct Request {
        std::vector<std::string> families;
        std::string lang;
        char32_t must_have = 0;
        std::filesystem::path cache;
    };
    static void request(Request r);
    // The program's font as requested, found through fontconfig. Null, with a message on standard
    // error, when none exists; callers then draw no text. While one caller holds it, every caller
    // gets the same font and so shares its atlases, until another request is made.
    static std::shared_ptr<Font> system_default();
    // A scalable face from a font file; null when it cannot be opened.
    static std::shared_ptr<Font> load(const std::string& path, int face_index = 0);
};

// UTF-8 decoding that never over-reads; malformed bytes become U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);

}  // namespace tob
