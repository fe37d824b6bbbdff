#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/text/font.h"
#include "support/box_font.h"
#include "support/canvas_probe.h"

using namespace tob;
using tob::testing::BoxFont;
using tob::testing::color_at;

namespace {

const glm::vec4 RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1}, BLACK{0, 0, 0, 1};

}  // namespace

TEST(Canvas, LaterDrawingCoversEarlierAndPlainColoursShareOneBatch) {
    Canvas c;
    c.rect({{0, 0}, {100, 100}}, RED);
    c.circle({50, 50}, 10, BLUE);
    ASSERT_EQ(c.batches().size(), 1u);
    EXPECT_EQ(*color_at(c, {5, 5}), RED);
    EXPECT_EQ(*color_at(c, {50, 50}), BLUE);
    EXPECT_FALSE(color_at(c, {150, 50}));
}

TEST(Canvas, BatchesSplitOnTextureAndClipOnly) {
    Canvas c;
    auto img = std::make_shared<Image>(2, 2);
    c.rect({{0, 0}, {10, 10}}, RED);
    c.image({{0, 0}, {10, 10}}, img);
    c.image({{10, 0}, {10, 10}}, img);
    c.push_clip({{0, 0}, {50, 50}});
    c.push_clip({{25, 25}, {50, 50}});
    c.rect({{0, 0}, {100, 100}}, BLUE);
    c.pop_clip();
    c.pop_clip();
    c.rect({{0, 0}, {1, 1}}, RED);
    ASSERT_EQ(c.batches().size(), 4u);
    EXPECT_EQ(c.batches()[1].texture, img);
    EXPECT_EQ(c.batches()[1].vertices.size(), 12u);
    // Nested clips intersect.
    EXPECT_TRUE(c.batches()[2].clipped);
    EXPECT_EQ(c.batches()[2].clip.pos, glm::vec2(25, 25));
    EXPECT_EQ(c.batches()[2].clip.size, glm::vec2(25, 25));
    EXPECT_FALSE(c.batches()[3].clipped);
    c.pop_clip();  // unbalanced pops are harmless
    c.clear();
    EXPECT_TRUE(c.batches().empty());
}

TEST(Canvas, StyleBoxRoundsCornersAndDrawsBorderInsideTheRect) {
    Canvas c;
    StyleBox sb;
    sb.bg = RED;
    sb.border_color = BLUE;
    sb.border = glm::vec4(4);
    sb.corner_radius = glm::vec4(20);
    c.style_box({{0, 0}, {200, 100}}, sb);
    EXPECT_FALSE(color_at(c, {2, 2}));  // cut away by the rounded corner
    EXPECT_EQ(*color_at(c, {100, 2}), BLUE);
    EXPECT_EQ(*color_at(c, {100, 50}), RED);
    EXPECT_EQ(*color_at(c, {198, 50}), BLUE);
    // The anti-aliasing fade lies just outside the edge, fading to nothing.
    auto fade = color_at(c, {100, -0.5f});
    ASSERT_TRUE(fade);
    EXPECT_NEAR(fade->a, 0.5f, 0.01f);
    EXPECT_FALSE(color_at(c, {100, -1.5f}));
}

TEST(Canvas, GradientRunsAlongTheChosenAxis) {
    Canvas c;
    c.gradient_rect({{0, 0}, {100, 100}}, BLACK, WHITE, false);
    EXPECT_NEAR(color_at(c, {10, 25})->r, 0.25f, 1e-4f);
    EXPECT_NEAR(color_at(c, {90, 75})->r, 0.75f, 1e-4f);
}

TEST(Canvas, RingLeavesItsHoleEmpty) {
    Canvas c;
    c.ring({0, 0}, 20, 30, RED);
    EXPECT_FALSE(color_at(c, {0, 0}));
    EXPECT_FALSE(color_at(c, {10, 0}));
    EXPECT_EQ(*color_at(c, {25, 0}), RED);
    EXPECT_EQ(*color_at(c, {0, -25}), RED);
}

TEST(Canvas, TextDrawsOutlinesBeneathFillsAndBreaksLines) {
    Canvas c;
    BoxFont font;
    c.text(font, {100, 100}, "ab c\nd", 16, WHITE, 2, BLACK);
    ASSERT_EQ(c.batches().size(), 1u);
    // 4 drawn glyphs per pass (the space has no bitmap), outline pass first.
    const auto& v = c.batches()[0].vertices;
    ASSERT_EQ(v.size(), 8u * 6u);
    EXPECT_EQ(v.front().color, BLACK);
    EXPECT_EQ(v.back().color, WHITE);
    EXPECT_EQ(*color_at(c, {105, 90}), WHITE);   // 'a'
    EXPECT_EQ(*color_at(c, {111, 90}), BLACK);   // outline between 'a' and 'b'
    EXPECT_EQ(*color_at(c, {141, 90}), WHITE);   // 'c' after the space
    EXPECT_EQ(*color_at(c, {105, 120}), WHITE);  // 'd' on the next line
    EXPECT_FALSE(color_at(c, {130, 90}));        // the space
}

namespace {

// A font that records the sizes it is asked for; its glyphs are boxes as wide as half the size.
class SizedFont : public Font {
  public:
    const Glyph& glyph(char32_t cp, int size, int outline) override {
        asked.push_back({size, outline});
        Glyph& g = _glyphs[{cp, size * 100 + outline}];
        g.advance = float(size) * 0.6f;
        g.offset = {-float(outline), -float(size) - float(outline)};
        g.size = {float(size / 2 + 2 * outline), float(size + 2 * outline)};
        g.page = _page;
        return g;
    }
    float ascent(int size) override { return float(size); }
    float descent(int size) override { return float(size) * 0.25f; }
    float line_height(int size) override { return float(size) * 1.5f; }
    float kerning(char32_t, char32_t, int) override { return 0; }
    size_t glyphs_rasterised() const override { return _glyphs.size(); }
    std::vector<std::pair<int, int>> asked;

  private:
    std::map<std::pair<char32_t, int>, Glyph> _glyphs;
    std::shared_ptr<const Image> _page = std::make_shared<Image>(4, 4);
};

}  // namespace

// On a canvas shown at 0.625 (an 800 x 600 window) 18-pixel text is rasterised at the 11 pixels
// it covers on screen, each glyph one texel to one screen pixel on whole pixels.
TEST(Canvas, TextIsRasterisedAtTheSizeItIsShownAt) {
    struct Case {
        float scale;
        int size, outline;
        int want_size, want_outline;
    };
    for (const Case k : {Case{0.625f, 18, 2, 11, 1}, Case{1.0f, 18, 2, 18, 2}, Case{1.5f, 18, 2, 27, 3}}) {
        Canvas c;
        c.pixel_scale = k.scale;
        SizedFont font;
        c.text(font, {101.3f, 50.7f}, "봇 토", k.size, WHITE, k.outline, BLACK);
        ASSERT_FALSE(font.asked.empty());
        for (const auto& [size, outline] : font.asked) {
            EXPECT_EQ(size, k.want_size) << k.scale;
            EXPECT_TRUE(outline == 0 || outline == k.want_outline) << k.scale;
        }
        ASSERT_EQ(c.batches().size(), 1u);
        const auto& v = c.batches()[0].vertices;
        ASSERT_FALSE(v.empty());
        for (const CanvasVertex& q : v) {
            const glm::vec2 on_screen = q.pos * k.scale;
            EXPECT_NEAR(on_screen.x, std::round(on_screen.x), 1e-3f) << k.scale;
            EXPECT_NEAR(on_screen.y, std::round(on_screen.y), 1e-3f) << k.scale;
        }
        // The first quad (the outline of the first glyph) is as wide on screen as its bitmap.
        EXPECT_NEAR((v[2].pos.x - v[0].pos.x) * k.scale, float(k.want_size / 2 + 2 * k.want_outline), 1e-3f);
    }
}
