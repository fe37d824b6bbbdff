/*
 * Checks the UTF-8 conversion and then Font: how a system font is requested and shared, how text
 * is measured, and how glyphs are rasterised and packed into atlas pages. Font::request sets what
 * the next Font::system_default looks for, so the request has to come first. The FontTest cases
 * need an installed Korean font and are skipped without one; the others run anywhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/text/font.h"

using namespace tob;

namespace {

struct Utf8Case {
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, DecodesOrReplaces) {
    EXPECT_EQ(utf8_decode(GetParam().bytes), GetParam().expected);
}

// A broken sequence becomes a single U+FFFD and not one per byte: ED A0 80 gives one. The byte
// that breaks a sequence is not swallowed, so the z after EA B0 still comes out as z. Stray bytes
// that belong to no sequence are replaced one by one. Cases are named by index because test names
// may not hold arbitrary bytes.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(Utf8Case{"abc", U"abc"}, Utf8Case{"의자", U"의자"},
                                           Utf8Case{"\xF0\x9F\x98\x80", U"\U0001F600"},
                                           Utf8Case{"a\xEA\xB0", U"a\uFFFD"},         // cut short at the end
                                           Utf8Case{"\xEA\xB0z", U"\uFFFDz"},         // continuation missing
                                           Utf8Case{"\xC0\xAF", U"\uFFFD"},           // overlong slash
                                           Utf8Case{"\xED\xA0\x80", U"\uFFFD"},       // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", U"\uFFFD"},   // beyond U+10FFFF
                                           Utf8Case{"\x80x\xFF", U"\uFFFDx\uFFFD"}),  // stray bytes
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Utf8, EncodeRoundTripsAndReplacesInvalidCodePoints) {
    const std::u32string s = U"숨는 시간 A\U0001F600";
    EXPECT_EQ(utf8_decode(utf8_encode(s)), s);
    // EF BF BD is U+FFFD in UTF-8. The bad code points are built from numbers because a string
    // literal may not name a surrogate or anything beyond U+10FFFF.
    EXPECT_EQ(utf8_encode(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8_encode(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

// Requests any Korean-capable font, proved by U+AC00, and holds it for the whole test. A skip in
// SetUp also keeps the test body from running, so the bodies can use the font without checking it
// for null.
class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Font::request({{}, "ko", U'\uAC00'});
        font = Font::system_default();
        if (!font) GTEST_SKIP() << "no Korean font installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, SystemDefaultIsSharedWhileHeld) {
    EXPECT_EQ(Font::system_default(), font);
}

// A host hands its font's file to browsers, which have none of their own.
TEST_F(FontTest, NamesTheFilesOfItsFacesAndTheFirstHoldsTheRequestedScript) {
    const std::vector<std::string> files = font->files();
    ASSERT_FALSE(files.empty());
    // Loads the first file by path alone, as a receiver of that file would, and expects a visible
    // picture for the requested character.
    const auto first = Font::load(files.front());
    ASSERT_TRUE(first);
    EXPECT_GT(first->glyph(U'\uAC00', 24).size.x, 0.0f);
}

TEST_F(FontTest, ARequestMadeWhileAnotherFontIsHeldGetsAFontOfItsOwn) {
    Font::request({{"DejaVu Sans"}, "en", U'A'});
    // This font stays held while the Korean one is requested, so a lookup that returned whatever
    // font is alive, regardless of the request, would be caught.
    const auto latin = Font::system_default();
    Font::request({{}, "ko", U'\uAC00'});
    const auto korean = Font::system_default();
    ASSERT_TRUE(latin);
    EXPECT_NE(korean, latin);
    EXPECT_EQ(Font::system_default(), korean);
}

TEST_F(FontTest, LabelWidthGrowsWithItsText) {
    // Each text begins with the whole of the one before, so its width has to be strictly larger.
    const std::string texts[] = {"찾기", "찾기 시작!", "찾기 시작! 숨은 사람이 반짝였어요"};
    float prev = 0.0f;
    for (const auto& t : texts) {
        const float w = font->measure(t, 32);
        EXPECT_GT(w, prev) << t;
        prev = w;
    }
    // Twice the size should give about twice the width; 1.8 leaves room for metrics rounded at
    // each size.
    EXPECT_GT(font->measure("수색자 승리!", 64), font->measure("수색자 승리!", 32) * 1.8f);
}

TEST_F(FontTest, AnUnseenSyllableIsRasterisedOnceOnFirstUse) {
    const size_t before = font->glyphs_rasterised();
    const Glyph& g = font->glyph(U'뷁', 41);
    EXPECT_EQ(font->glyphs_rasterised(), before + 1);
    const Glyph& again = font->glyph(U'뷁', 41);
    EXPECT_EQ(font->glyphs_rasterised(), before + 1);
    // The same object and not just an equal one: a second request is answered from the cache, and
    // the first reference is still good.
    EXPECT_EQ(&g, &again);
    ASSERT_TRUE(g.page);
    EXPECT_GT(g.size.x, 20.0f);
    EXPECT_GT(g.advance, 30.0f);
    // The glyph's cell holds coverage.
    int covered = 0;
    // The uv corners are fractions of the page, so they are scaled to pixels first: 0.25 on a page
    // 512 wide is column 128. The count takes pixels more than half covered, which an empty cell
    // would not have.
    for (int y = static_cast<int>(g.uv0.y * g.page->height); y < static_cast<int>(g.uv1.y * g.page->height);
         ++y)
        for (int x = static_cast<int>(g.uv0.x * g.page->width); x < static_cast<int>(g.uv1.x * g.page->width);
             ++x)
            covered += g.page->get_pixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 50);
}

TEST_F(FontTest, OutlineGlyphIsTheFillGrownByTheOutlineWidth) {
    const Glyph& fill = font->glyph(U'한', 32);
    const Glyph& border = font->glyph(U'한', 32, 4);
    // An outline of 4 grows the picture on both sides, so the width gains 8 while the left and top
    // edges move out by 4. The tolerances absorb rounding to whole pixels.
    EXPECT_NEAR(border.size.x, fill.size.x + 8.0f, 2.0f);
    EXPECT_NEAR(border.offset.x, fill.offset.x - 4.0f, 1.5f);
    EXPECT_NEAR(border.offset.y, fill.offset.y - 4.0f, 1.5f);
    // An equal advance keeps the outline and fill passes of a text on the same pen positions.
    EXPECT_EQ(border.advance, fill.advance);
    EXPECT_EQ(border.page, fill.page);                  // one atlas for every outline width
    EXPECT_EQ(font->glyph(U'한', 18).page, fill.page);  // and every size
}

// Some Korean faces map every syllable but leave the rarer ones blank; those come from a fallback face.
TEST_F(FontTest, ManyGlyphsPackWithoutOverlapAcrossPages) {
    // Keeps pointers to glyphs while many more are added, so it relies on Font never moving a
    // glyph it has handed out.
    std::map<const Image*, std::vector<const Glyph*>> by_page;
    for (char32_t cp = 0xAC00; cp < 0xAC00 + 1400; ++cp) {
        const Glyph& g = font->glyph(cp, 40);
        ASSERT_TRUE(g.page) << std::hex << uint32_t(cp);
        by_page[g.page.get()].push_back(&g);
    }
    // With a single page the test would say nothing about packing across pages.
    EXPECT_GE(by_page.size(), 2u);
    for (auto& [page, glyphs] : by_page) {
        // Sorted by left edge, so the inner loop can stop at the first glyph that starts at or
        // beyond this one's right edge. If a glyph spans 0.10 to 0.14, one starting at 0.12 is
        // compared and one at 0.15 ends the search.
        std::sort(glyphs.begin(), glyphs.end(), [](auto* a, auto* b) { return a->uv0.x < b->uv0.x; });
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (size_t j = i + 1; j < glyphs.size() && glyphs[j]->uv0.x < glyphs[i]->uv1.x; ++j) {
                // These two share some columns, so they must be apart vertically. Cells that only
                // touch count as apart.
                const bool apart =
                    glyphs[j]->uv0.y >= glyphs[i]->uv1.y || glyphs[i]->uv0.y >= glyphs[j]->uv1.y;
                ASSERT_TRUE(apart);
            }
    }
}

TEST_F(FontTest, BlankGlyphsAdvanceWithoutAPicture) {
    const Glyph& space = font->glyph(U' ', 32);
    // A null page marks a glyph with nothing to draw, so code that draws has to check it and still
    // move on by the advance.
    EXPECT_FALSE(space.page);
    EXPECT_GT(space.advance, 4.0f);
    EXPECT_GT(font->ascent(32), 20.0f);
    EXPECT_GT(font->descent(32), 0.0f);
    // One pixel of slack for metrics that are rounded separately.
    EXPECT_GE(font->line_height(32), font->ascent(32) + font->descent(32) - 1.0f);
}

TEST(FontLoad, MissingFileGivesNull) {
    // A missing file is reported by a null pointer, which callers have to test for.
    EXPECT_FALSE(Font::load("/nonexistent/font.ttf"));
}

}  // namespace
