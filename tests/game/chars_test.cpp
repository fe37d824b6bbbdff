/*
 * Checks the character table through its lookup, its derived colours and its raw entries, so that
 * a bad edit to the table fails here, not when a character is drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/catalog/chars.h"
#include "game/colour.h"

using namespace game;

namespace {

TEST(Chars, IndexWrapsAsNonNegativeRemainder) {
    struct Case {
        int index;
        const char* name;
    };
    // With eight entries, 13 wraps to 5 and -9 to 7. The plain C++ remainder of -9 by 8 is -1, so
    // the negative rows fail without a correction.
    const Case cases[] = {{0, "누비"},  {7, "기사"},  {8, "누비"},  {-1, "기사"},
                          {-8, "누비"}, {-9, "기사"}, {13, "로봇"}, {-2, "해적"}};
    for (const Case& c : cases) EXPECT_EQ(chars::get_char(c.index).name, c.name) << c.index;
}

TEST(Chars, TableHoldsEightDistinctCharacters) {
    ASSERT_EQ(chars::count(), 8);
    for (int i = 0; i < chars::count(); ++i)
        for (int j = i + 1; j < chars::count(); ++j)
            EXPECT_NE(chars::get_char(i).name, chars::get_char(j).name);
}

TEST(Chars, ColourIsTheTorso) {
    const glm::vec4 c = chars::color(0);
    EXPECT_EQ(colours::hex_text(c), "0d69ac");
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(colours::hex_text(chars::color(-2)), "f2f2f2");
}

TEST(Chars, PrincessBuildsLongHairBeforeCrown) {
    const chars::Character& p = chars::get_char(4);
    ASSERT_EQ(p.hats.size(), 2u);
    EXPECT_EQ(p.hats[0].kind, "hair_long");
    EXPECT_EQ(p.hats[0].color, "f2c84b");
    EXPECT_EQ(p.hats[1].kind, "crown");
    EXPECT_EQ(p.hats[1].color, "ffc400");
    EXPECT_TRUE(chars::get_char(0).hats.empty());
}

TEST(Chars, EveryTableColourParses) {
    // Magenta stands here for a colour that did not parse, so a table entry that really is magenta
    // would fail too.
    const glm::vec3 magenta{1.0f, 0.0f, 1.0f};
    for (const chars::Character& c : chars::LIST) {
        for (std::string_view hex : {c.skin, c.torso, c.arms, c.legs})
            EXPECT_NE(colours::hex(hex), magenta) << c.name;
        for (const chars::Hat& h : c.hats) EXPECT_NE(colours::hex(h.color), magenta) << c.name;
    }
}

}  // namespace
