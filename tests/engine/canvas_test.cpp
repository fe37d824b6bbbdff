#include "engine/render/canvas.h"

#include <gtest/gtest.h>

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
