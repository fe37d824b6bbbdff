#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "engine/ui/font.h"

using namespace tob;

namespace {

// The colour the topmost triangle covering `p` gives there, interpolated; empty when none does.
std::optional<glm::vec4> color_at(const Canvas& canvas, glm::vec2 p) {
    std::optional<glm::vec4> hit;
    for (const CanvasBatch& b : canvas.batches()) {
        if (b.clipped && !b.clip.contains(p)) continue;
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            glm::vec2 a = b.vertices[i].pos, bb = b.vertices[i + 1].pos, c = b.vertices[i + 2].pos;
            float d = (bb.y - c.y) * (a.x - c.x) + (c.x - bb.x) * (a.y - c.y);
            if (std::abs(d) < 1e-9f) continue;
            float w0 = ((bb.y - c.y) * (p.x - c.x) + (c.x - bb.x) * (p.y - c.y)) / d;
            float w1 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            hit = w0 * b.vertices[i].color + w1 * b.vertices[i + 1].color + w2 * b.vertices[i + 2].color;
        }
    }
    return hit;
}

// Every glyph is a 10 x 20 box above the baseline, advancing 12; outline glyphs are wider.
class BoxFont : public Font {
  public:
    const Glyph& glyph(char32_t cp, int, int outline) override {
        Glyph& g = _glyphs[{cp, outline}];
        g.advance = 12.0f;
        g.offset = {-float(outline), -20.0f - float(outline)};
        g.size = {10.0f + 2.0f * outline, 20.0f + 2.0f * outline};
        g.page = cp == U' ' ? nullptr : _page;
        return g;
    }
    float ascent(int) override { return 20; }
    float descent(int) override { return 5; }
    float line_height(int) override { return 30; }
    float kerning(char32_t, char32_t, int) override { return 0; }
    size_t glyphs_rasterised() const override { return _glyphs.size(); }

  private:
    std::map<std::pair<char32_t, int>, Glyph> _glyphs;
    std::shared_ptr<const Image> _page = std::make_shared<Image>(4, 4);
};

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
