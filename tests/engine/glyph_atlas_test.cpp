/*
 * Checks how glyph cells are packed into shared pages and how an Image reports which part of it
 * changed. place hands out a cell, that is a page and a position on it, and write copies coverage
 * bytes into that cell. Each change moves the page's revision on, so a caller that remembers an
 * earlier revision can ask changed_since for the one rectangle that covers everything altered
 * after it. No rectangle comes back when the extent is not known.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/image.h"
#include "engine/text/glyph_atlas.h"

using namespace tob;

namespace {

// One cell as placed, without its padding. Pages are told apart by address, so positions are
// compared only between cells of the same page.
struct Placed {
    const Image* page;
    PixelRect r;
};

// Cells with their padding never overlap and stay inside the page.
void expect_apart(const std::vector<Placed>& cells) {
    constexpr int P = GlyphAtlas::PAD, S = GlyphAtlas::PAGE_SIZE;
    for (size_t i = 0; i < cells.size(); ++i) {
        const PixelRect& a = cells[i].r;
        ASSERT_GE(a.x, P);
        ASSERT_GE(a.y, P);
        ASSERT_LE(a.x + a.w + P, S);
        ASSERT_LE(a.y + a.h + P, S);
        for (size_t j = i + 1; j < cells.size(); ++j) {
            if (cells[i].page != cells[j].page) continue;
            const PixelRect& b = cells[j].r;
            // Only a's padding is added on each side, so neighbours may share one strip of P
            // pixels between them.
            const bool apart =
                a.x + a.w + P <= b.x || b.x + b.w + P <= a.x || a.y + a.h + P <= b.y || b.y + b.h + P <= a.y;
            ASSERT_TRUE(apart) << "cells " << i << " and " << j;
        }
    }
}

TEST(GlyphAtlas, CellsOfEverySizeSharePagesWithoutOverlap) {
    GlyphAtlas atlas;
    std::vector<Placed> cells;
    // Sizes of a menu and a HUD side by side, fill and outline glyphs mixed.
    for (int round = 0; round < 40; ++round)
        for (int h : {12, 14, 17, 20, 24, 28, 33, 40, 52, 64, 90}) {
            // The width varies with the round as well: height 12 gives widths 9 to 13.
            const int w = h * 3 / 4 + round % 5;
            const GlyphAtlas::Cell c = atlas.place(w, h);
            ASSERT_TRUE(c.page);
            cells.push_back({c.page.get(), {c.at.x, c.at.y, w, h}});
        }
    expect_apart(cells);
    // 440 cells of every size: per-size pages would take eleven, one shared page packs them all.
    EXPECT_EQ(atlas.page_count(), 1u);
}

TEST(GlyphAtlas, AFullPageStartsAnotherAndTooLargeACellHasNone) {
    GlyphAtlas atlas;
    std::vector<Placed> cells;
    for (int i = 0; i < 1200; ++i) {
        const GlyphAtlas::Cell c = atlas.place(60, 50);
        ASSERT_TRUE(c.page);
        cells.push_back({c.page.get(), {c.at.x, c.at.y, 60, 50}});
    }
    expect_apart(cells);
    EXPECT_GE(atlas.page_count(), 3u);
    // A cell as wide as the page leaves no room for padding, and an empty one has nothing to
    // place; both come back with a null page.
    EXPECT_FALSE(atlas.place(GlyphAtlas::PAGE_SIZE, 10).page);
    EXPECT_FALSE(atlas.place(0, 10).page);
}

TEST(GlyphAtlas, WrittenCoverageLandsInItsCellAndMarksItChanged) {
    GlyphAtlas atlas;
    atlas.place(30, 20);
    const GlyphAtlas::Cell c = atlas.place(3, 2);
    const uint64_t before = c.page->revision;
    const uint8_t rows[] = {10, 20, 30, 99, 40, 50, 60, 99};  // pitch 4: the last byte is not the glyph's
    GlyphAtlas::write(c, 3, 2, rows, 4);
    // Row 1, column 2 is rows[1 * 4 + 2] = 60. Stepping by the width 3 instead of the pitch would
    // read rows[5] = 50.
    EXPECT_FLOAT_EQ(c.page->get_pixel(c.at.x + 2, c.at.y + 1).a, 60.0f / 255.0f);
    // The pixel just right of the cell stays empty, so the 99 that pads the row was not copied.
    EXPECT_EQ(c.page->get_pixel(c.at.x + 3, c.at.y).a, 0.0f);
    EXPECT_EQ(c.page->get_pixel(c.at.x + 1, c.at.y).r, 1.0f);  // coverage reads as white
    const auto changed = c.page->changed_since(before);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->x, c.at.x);
    EXPECT_EQ(changed->y, c.at.y);
    EXPECT_EQ(changed->w, 3);
    EXPECT_EQ(changed->h, 2);
}

TEST(ImageChanges, KnownChangesAddUpAndAnUnknownOneMeansTheWholePicture) {
    Image img = Image::coverage(64, 64);
    const uint64_t start = img.revision;
    img.mark_changed({4, 5, 2, 2});
    const uint64_t middle = img.revision;
    img.mark_changed({10, 1, 3, 1});
    auto both = img.changed_since(start);
    ASSERT_TRUE(both);
    // The union of both rectangles: x runs from 4 to 10 + 3 = 13, y from 1 to 5 + 2 = 7, hence 9
    // by 6.
    EXPECT_EQ(both->x, 4);
    EXPECT_EQ(both->y, 1);
    EXPECT_EQ(both->w, 9);
    EXPECT_EQ(both->h, 6);
    auto last = img.changed_since(middle);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->x, 10);
    EXPECT_EQ(last->w, 3);
    // Nothing changed gives an empty rectangle, which differs from no answer at all.
    EXPECT_EQ(img.changed_since(img.revision)->w, 0);

    img.set_pixel(0, 0, glm::vec4(1.0f));  // a change of unknown extent
    // An answer is refused for a start before the unknown change, even once known changes follow
    // it; a start after it works again.
    EXPECT_FALSE(img.changed_since(middle));
    const uint64_t after_pixel = img.revision;
    img.mark_changed({0, 0, 1, 1});
    EXPECT_TRUE(img.changed_since(after_pixel));
    EXPECT_FALSE(img.changed_since(start));
}

TEST(ImageChanges, OnlyTheLatestChangesAreKept) {
    Image img = Image::coverage(8, 8);
    const uint64_t start = img.revision;
    for (int i = 0; i < 1000; ++i) img.mark_changed({i % 8, 0, 1, 1});
    EXPECT_FALSE(img.changed_since(start));
    EXPECT_TRUE(img.changed_since(img.revision - 10));
}

}  // namespace
