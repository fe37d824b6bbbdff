/*
 * Checks the lookups of the prop catalogue and the colour helpers. Sizes, names, radii and
 * collision sizes all start from a type index, and an index outside the table is clamped to its
 * first or last entry. The collision size follows from the display size by a fixed rule except for
 * a few types, which the tests count so that a new exception cannot slip in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/catalog/props.h"
#include "game/colour.h"

using namespace game;

namespace {

void expect_vec(glm::vec3 got, glm::vec3 want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
}

TEST(PropCatalogue, TableHoldsEveryTypeInOrder) {
    EXPECT_EQ(props::count(), 82);
    // The last type must be count() - 1, which ties the named constants to the length of the
    // table.
    EXPECT_EQ(props::POD, 81);
    std::set<std::string> names;
    for (const props::PropType& t : props::TYPES) {
        EXPECT_FALSE(t.name.empty());
        names.insert(std::string(t.name));
        EXPECT_GT(t.size.x, 0.0f);
        EXPECT_GT(t.size.y, 0.0f);
        EXPECT_GT(t.size.z, 0.0f);
    }
    EXPECT_EQ(names.size(), 82u) << "display names are distinct";
}

struct SizeCase {
    int t;
    glm::vec3 size;
    const char* name;
};

TEST(PropCatalogue, SizeAndNameClampTheIndex) {
    const SizeCase cases[] = {
        {props::CHAIR, {3, 5, 3}, "의자"},
        {-1, {3, 5, 3}, "의자"},
        {500, {3.4f, 3.4f, 7.4f}, "수면캡슐"},
        {82, {3.4f, 3.4f, 7.4f}, "수면캡슐"},
        {props::TV, {6, 5.2f, 2}, "TV"},
        {props::STREETLAMP, {1.8f, 12.3f, 1.8f}, "가로등"},
        {props::XMAS_TREE, {6, 10.7f, 6}, "크리스마스트리"},
        {props::ALIEN_PLANT, {3.4f, 5.5f, 3.4f}, "외계 식물"},
    };
    // Negative indices land on the chair, and 82 or more on the pod, for the size and the name
    // alike.
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.t);
        expect_vec(props::size(c.t), c.size);
        EXPECT_EQ(props::name_of(c.t), c.name);
    }
}

TEST(PropCatalogue, RadiusIsHalfTheLargerFootprintSide) {
    EXPECT_FLOAT_EQ(props::radius(props::CAR), 5.3f);
    EXPECT_FLOAT_EQ(props::radius(props::BALL), 1.3f);
    // The TV's footprint is 6 x 2, so the larger side gives 6 / 2 = 3.
    EXPECT_FLOAT_EQ(props::radius(props::TV), 3.0f);
    EXPECT_FLOAT_EQ(props::radius(props::TREE), 3.5f);
    EXPECT_FLOAT_EQ(props::radius(-7), props::radius(props::CHAIR));
}

TEST(PropCatalogue, CollideSizeNarrowsOnlyTheListedCanopies) {
    expect_vec(props::collide_size(props::TREE), {2.4f, 14, 2.4f});
    expect_vec(props::collide_size(props::SATELLITE), {2.2f, 6, 2.2f});
    expect_vec(props::collide_size(props::BOX), {2.7f, 3, 2.7f});
    // The default takes 0.9 of each footprint side and keeps the full height: the chair's 3 x 5 x
    // 3 becomes 2.7 x 5 x 2.7.
    expect_vec(props::collide_size(-1), {2.7f, 5, 2.7f});
    expect_vec(props::collide_size(200), {3.4f * 0.9f, 3.4f, 7.4f * 0.9f});
    int overridden = 0;
    for (int t = 0; t < props::count(); ++t) {
        const glm::vec3 c = props::collide_size(t), s = props::size(t);
        // The comparison is exact, so a default computed in any way but the float side times 0.9f
        // would count as an exception.
        if (c.x == s.x * 0.9f && c.y == s.y && c.z == s.z * 0.9f) continue;
        ++overridden;
        EXPECT_LE(c.x, s.x);
        EXPECT_LE(c.z, s.z);
    }
    EXPECT_EQ(overridden, 6);
}

TEST(PropColour, HexRoundTripsAndShades) {
    const glm::vec3 wood = colours::hex("b07a46");
    EXPECT_EQ(colours::hex_text(wood), "b07a46");
    EXPECT_EQ(colours::hex_text(colours::hex("FFD600")), "ffd600");
    // Text of the wrong length or with digits outside hex turns into magenta instead of failing.
    EXPECT_EQ(colours::hex_text(colours::hex("12345")), "ff00ff");
    EXPECT_EQ(colours::hex_text(colours::hex("zz0000")), "ff00ff");
    // Half of 255 is 127.5, which must round up to 128, hex 80.
    EXPECT_EQ(colours::hex_text(colours::darken(colours::hex("ffffff"), 0.5f)), "808080");
    EXPECT_EQ(colours::hex_text(colours::lighten(colours::hex("000000"), 0.2f)), "333333");
    const glm::vec3 l = colours::lighten(wood, 0.2f);
    EXPECT_NEAR(l.r, wood.r + (1 - wood.r) * 0.2f, 1e-6f);
}

}  // namespace
