// Models of the household things, CHAIR to TOILET.
#include "game/catalog/props_models_parts.h"

namespace game::props {

using colours::darken;
using colours::hex;
using colours::lighten;

namespace {

// A box is placed by its centre, so heights come from centre plus or minus half the size: the legs
// span 0 to 2.0, the seat 2.0 to 2.4, and the backrest stands on it from 2.4 to 5.0, flush with
// the seat's rear edge at z 1.5.
PartList chair(glm::vec3 wood, glm::vec3 dark) {
    PartList p = {
        box({0, 2.2, 0}, {3, 0.4, 3}, wood),
        box({0, 3.7, 1.3}, {3, 2.6, 0.4}, wood),
    };
    for (float x : {-1.2f, 1.2f})
        for (float z : {-1.2f, 1.2f}) p.push_back(box({x, 1.0, z}, {0.4, 2.0, 0.4}, dark));
    return p;
}

// The legs are 3.2 high around y 1.6, so they end at the underside of the top, 3.4 - 0.2 = 3.2.
// Changing one height means moving the other.
PartList table(glm::vec3 wood, glm::vec3 dark) {
    PartList p = {box({0, 3.4, 0}, {8, 0.4, 5}, wood)};
    for (float x : {-3.5f, 3.5f})
        for (float z : {-2.1f, 2.1f}) p.push_back(box({x, 1.6, z}, {0.5, 3.2, 0.5}, dark));
    return p;
}

PartList sofa() {
    // Arms and cushions are shades of base, so recolouring the sofa takes one edit. The seat
    // cushions start at 1.4, the top of the base, and the back cushions end at z 1.0, where the
    // backrest begins.
    const glm::vec3 base = hex("5c6bc0"), arms = darken(base, 0.15f), cushions = lighten(base, 0.2f);
    return {
        box({0, 0.7, 0}, {7, 1.4, 4}, base),
        box({0, 2.5, 1.5}, {9, 3.0, 1.0}, base),
        // The arms stop a hair inside the back's side and rear faces, which would otherwise flicker.
        box({-4, 1.3, 0}, {0.98, 2.6, 3.98}, arms),
        box({4, 1.3, 0}, {0.98, 2.6, 3.98}, arms),
        box({-1.75, 1.7, -0.45}, {3.4, 0.6, 2.9}, cushions),
        box({1.75, 1.7, -0.45}, {3.4, 0.6, 2.9}, cushions),
        box({-1.75, 2.7, 0.75}, {3.4, 1.8, 0.5}, cushions),
        box({1.75, 2.7, 0.75}, {3.4, 1.8, 0.5}, cushions),
    };
}

// The head end is at the back (+z), so the bed is walked up to from its foot.
PartList bed(glm::vec3 wood, glm::vec3 dark, glm::vec3 white) {
    // The layers stack upwards: frame to 1.5, mattress from 1.5 to 2.3, blanket to 2.6. The
    // blanket is 0.2 wider than the mattress, so it hangs over both sides, and it stops at z 1.4
    // to leave the pillow (z 2.6 to 4.2) uncovered.
    return {
        box({0, 0.9, 0}, {7, 1.2, 9.6}, wood),
        box({0, 1.9, -0.1}, {6.6, 0.8, 9.2}, white),
        box({0, 2.35, -1.7}, {6.8, 0.5, 6.2}, hex("5c8ee6")),
        box({0, 2.6, 3.4}, {4.0, 0.6, 1.6}, hex("fafafa")),
        box({0, 2.5, 4.8}, {7, 5, 0.4}, dark),
        box({0, 1.2, -4.85}, {7, 2.4, 0.3}, dark),
    };
}

// The pole ends at 4.9, 0.1 inside the shade that starts at 4.8, so no gap shows between them.
// Only the shade glows.
PartList lamp(glm::vec3 dark) {
    return {
        cyl({0, 0.15, 0}, 1.1, 0.3, 1.0, dark),
        cyl({0, 2.6, 0}, 0.12, 4.6, 0.12, hex("8d8d8d")),
        cyl({0, 5.9, 0}, 1.3, 2.2, 0.8, hex("fff3c4"), true),
    };
}

PartList box_carton() {
    return {
        box({0, 1.5, 0}, {3, 3, 3}, hex("c8a165")),
        box({0, 3.0, 0}, {0.7, 0.04, 3.04}, hex("e0c891")),
    };
}

// The front details are layered by their nearest z: carton -2.50, tape -2.52, label -2.55, printed
// line -2.56. Each needs its own depth, or overlapping faces would flicker.
PartList big_box(glm::vec3 white) {
    return {
        box({0, 2.5, 0}, {5, 5, 5}, hex("b98d55")),
        box({0, 5.0, 0}, {1.0, 0.04, 5.04}, hex("e0c891")),
        box({0, 2.5, -2.5}, {1.0, 5.0, 0.04}, hex("e0c891")),
        box({1.4, 3.6, -2.53}, {1.4, 0.9, 0.04}, white),
        box({1.4, 3.6, -2.55}, {0.9, 0.12, 0.02}, hex("424242")),
    };
}

// The pot widens from 0.9 to 1.2, and the soil disc on top has radius 1.15 so that a thin rim
// stays visible around it.
PartList plant() {
    return {
        cyl({0, 0.9, 0}, 0.9, 1.8, 1.2, hex("c0653a")),   cyl({0, 1.85, 0}, 1.15, 0.1, 1.15, hex("5d4037")),
        ball({0, 3.3, 0}, 1.5, 2.6, hex("43a047")),       ball({0.5, 4.1, 0.2}, 1.0, 1.8, hex("66bb6a")),
        ball({-0.6, 3.9, -0.4}, 0.9, 1.6, hex("388e3c")),
    };
}

PartList fridge() {
    const glm::vec3 body = hex("e8eef2"), door = hex("f5f7f8"), handle = hex("90a4ae");
    return {
        box({0, 4.5, 0.2}, {4.5, 9, 3.6}, body),         box({0, 7.45, -1.65}, {4.3, 2.9, 0.1}, door),
        box({0, 3.0, -1.65}, {4.3, 5.8, 0.1}, door),     box({1.7, 7.0, -1.85}, {0.2, 1.2, 0.2}, handle),
        box({1.7, 4.6, -1.85}, {0.2, 2.4, 0.2}, handle),
    };
}

// The glowing picture is 0.02 thick and starts exactly at the casing's front, z -0.25, so it
// reaches -0.27 and is not hidden by the casing.
PartList tv() {
    return {
        box({0, 0.6, 0}, {5, 1.2, 1.8}, hex("37474f")),
        box({0, 3.3, 0}, {6, 3.6, 0.5}, hex("151515")),
        box({0, 3.3, -0.26}, {5.5, 3.1, 0.02}, hex("2f5d8a"), true),
    };
}

// Four rows of books in cycling colours, open to the front.
PartList bookcase(glm::vec3 wood) {
    PartList p = {
        box({-3.35, 4.5, 0}, {0.3, 9, 2.2}, wood),
        box({3.35, 4.5, 0}, {0.3, 9, 2.2}, wood),
        box({0, 8.85, 0}, {7, 0.3, 2.2}, wood),
        box({0, 0.2, 0}, {7, 0.4, 2.2}, wood),
        box({0, 4.5, 1.0}, {6.4, 8.4, 0.2}, darken(wood, 0.25f)),
    };
    const float shelves[] = {2.4f, 4.6f, 6.7f};
    for (float y : shelves) p.push_back(box({0, y, 0}, {6.4, 0.25, 2.0}, wood));
    const glm::vec3 colours[] = {hex("e53935"), hex("1e88e5"), hex("fdd835"), hex("43a047"), hex("8e24aa")};
    // The height of each row's standing surface: the bottom board's top at 0.4, then each shelf
    // centre plus half its thickness, as in 2.4 + 0.125 = 2.525. Moving a shelf means updating its
    // entry here.
    const float floors[] = {0.4f, 2.525f, 4.725f, 6.825f};
    // The tallest book, 1.7, must fit every row. The tightest is the third: 4.725 + 1.7 = 6.425,
    // under the shelf whose underside is at 6.575.
    const float heights[] = {1.7f, 1.4f, 1.6f, 1.2f, 1.5f};
    int k = 0;
    for (float floor : floors)
        for (int i = 0; i < 5; ++i, ++k) {
            // k / 5 is the row, so each row starts one step further into the heights: row 0 begins
            // with 1.7, row 1 with 1.4. The colours keep the same order in every row. Odd k shifts
            // a book by 0.1 for uneven spacing, and with five books a row that pattern flips from
            // row to row.
            const float h = heights[(i + k / 5) % 5];
            p.push_back(box({-2.5f + 1.2f * static_cast<float>(i) + 0.1f * static_cast<float>(k % 2),
                             floor + h / 2, -0.1f},
                            {0.8, h, 1.6}, colours[k % 5]));
        }
    return p;
}

// Bin, lid and handle are stacked at 3.0 and 3.2, and the lid's lower radius equals the bin's
// upper one, 1.15.
PartList trash() {
    return {
        cyl({0, 1.5, 0}, 1.0, 3.0, 1.15, hex("607d8b")),
        cyl({0, 3.1, 0}, 1.15, 0.2, 1.1, hex("455a64")),
        box({0, 3.3, 0}, {0.8, 0.2, 0.25}, hex("455a64")),
    };
}

// The band's outer radius of 1.36 exceeds the ball's 1.3, so it stands out by 0.06. The shared
// centre is at 1.36 to let the upright band just touch the ground.
PartList ball_toy() {
    return {
        ball({0, 1.36, 0}, 1.3, 2.6, hex("e53935")),
        ring({0, 1.36, 0}, 1.14, 1.36, hex("fafafa"), false, r90x),
    };
}

// The hoops run from radius 1.42 to 1.64 and so straddle the wall at 1.5: the inner part is buried
// and 0.14 shows.
PartList barrel() {
    const glm::vec3 hoop = hex("616161");
    return {
        cyl({0, 2.25, 0}, 1.5, 4.5, 1.5, hex("8d6e63")),
        cyl({0, 4.5, 0}, 1.35, 0.04, 1.35, hex("6d4c41")),
        ring({0, 0.6, 0}, 1.42, 1.64, hoop),
        ring({0, 2.25, 0}, 1.42, 1.64, hoop),
        ring({0, 3.9, 0}, 1.42, 1.64, hoop),
    };
}

PartList bath(glm::vec3 white) {
    const glm::vec3 feet = hex("b0bec5");
    PartList p = {
        box({0, 0.9, 0}, {5, 0.6, 9}, white),        box({-2.25, 2.2, 0}, {0.5, 2.0, 9}, white),
        box({2.25, 2.2, 0}, {0.5, 2.0, 9}, white),   box({0, 2.2, -4.25}, {4.0, 2.0, 0.5}, white),
        box({0, 2.2, 4.25}, {4.0, 2.0, 0.5}, white), box({0, 2.6, 0}, {4.0, 0.1, 8.0}, hex("81d4fa")),
        cyl({0, 3.05, 3.7}, 0.15, 0.3, 0.15, feet),
    };
    // The feet reach 0.7 and the tub's underside is at 0.6, so they sink in by 0.1 and leave no
    // gap.
    for (float x : {-2.0f, 2.0f})
        for (float z : {-3.8f, 3.8f}) p.push_back(ball({x, 0.35, z}, 0.35, 0.7, feet));
    return p;
}

// The parts overlap on purpose: the trunk ends at 6.0 inside the lower crown, which starts at 5.6,
// and the upper crown starts at 9.7 inside the lower one.
PartList tree() {
    return {
        cyl({0, 3.0, 0}, 0.9, 6, 0.7, hex("795548")),
        ball({0, 8.6, 0}, 3.5, 6.0, hex("2e7d32")),
        ball({0, 11.8, 0}, 2.4, 4.2, hex("388e3c")),
    };
}

PartList bush() {
    return {
        ball({0, 1.6, 0}, 2.5, 3.2, hex("388e3c")),
        ball({0.6, 2.4, -0.4}, 1.6, 2.4, hex("43a047")),
    };
}

// The white bands follow the cone's taper just outside it. At y 1.3 the cone's radius is 0.85 *
// (3.0 - 1.3) / 2.8, about 0.52, and the band's is 0.54; a smaller radius would sink the band into
// the orange.
PartList traffic_cone(glm::vec3 white) {
    const glm::vec3 orange = hex("ff6d00");
    return {
        box({0, 0.1, 0}, {2, 0.2, 2}, hex("e65100")),
        cyl({0, 1.6, 0}, 0.85, 2.8, 0.0, orange),
        cyl({0, 1.5, 0}, 0.54, 0.4, 0.42, white),
        cyl({0, 2.3, 0}, 0.3, 0.3, 0.21, white),
    };
}

// The face looks to -z, with each detail set further forward than what it lies on: the head
// reaches -1.0, the muzzle -1.25 and the nose, which shares the eye colour, -1.34. The arms tilt
// by opposite angles so that their lower ends swing outwards.
PartList teddy() {
    const glm::vec3 fur = hex("c49a6c"), light = hex("e6cba8"), eyes = hex("3e2723");
    return {
        ball({0, 1.6, 0}, 1.2, 2.4, fur),
        ball({0, 3.2, -0.1}, 0.9, 1.7, fur),
        ball({-0.7, 3.8, 0}, 0.35, 0.6, fur),
        ball({0.7, 3.8, 0}, 0.35, 0.6, fur),
        ball({-1.05, 1.9, -0.3}, 0.45, 1.2, fur, false, {0, 0, -30}),
        ball({1.05, 1.9, -0.3}, 0.45, 1.2, fur, false, {0, 0, 30}),
        ball({-0.7, 0.5, -0.6}, 0.55, 1.0, fur),
        ball({0.7, 0.5, -0.6}, 0.55, 1.0, fur),
        ball({0, 1.5, -0.7}, 0.6, 1.2, light),
        ball({0, 3.05, -0.85}, 0.4, 0.5, light),
        ball({0, 3.15, -1.22}, 0.12, 0.2, eyes),
        ball({-0.3, 3.45, -0.8}, 0.1, 0.2, eyes),
        ball({0.3, 3.45, -0.8}, 0.1, 0.2, eyes),
    };
}

// Every face in its own colour, as a toy block has.
PartList toy_block() {
    // Each plate is centred 1.22 from the block's middle and is 0.05 thick, so it begins just
    // inside the face at 1.2 and stands out by 0.045. Opposite sides share a colour, and the
    // underside has no plate.
    return {
        box({0, 1.2, 0}, {2.4, 2.4, 2.4}, hex("fdd835")),
        box({0, 1.2, -1.22}, {1.6, 1.6, 0.05}, hex("e53935")),
        box({0, 1.2, 1.22}, {1.6, 1.6, 0.05}, hex("e53935")),
        box({-1.22, 1.2, 0}, {0.05, 1.6, 1.6}, hex("1e88e5")),
        box({1.22, 1.2, 0}, {0.05, 1.6, 1.6}, hex("1e88e5")),
        box({0, 2.42, 0}, {1.6, 0.05, 1.6}, hex("43a047")),
    };
}

// The bowl at the front, the tank against the wall behind.
PartList toilet(glm::vec3 white) {
    // The tank's lid starts at 3.8, where the tank ends, and overhangs it by 0.1 on each side. The
    // lever's rear end reaches 0.01 into the tank's front at z 0.9, so it looks attached.
    return {
        cyl({0, 0.6, -0.4}, 0.8, 1.2, 0.9, white),
        box({0, 0.7, 0.6}, {1.0, 1.4, 1.4}, white),
        ball({0, 1.45, -0.6}, 1.2, 1.1, white),
        ring({0, 1.85, -0.6}, 0.6, 1.25, hex("eceff1")),
        box({0, 2.7, 1.4}, {2.4, 2.2, 1.0}, white),
        box({0, 3.9, 1.4}, {2.6, 0.2, 1.1}, hex("eceff1")),
        box({-0.9, 3.4, 0.85}, {0.4, 0.12, 0.12}, hex("90a4ae")),
    };
}

}  // namespace

PartList _parts(int t) {
    // These three colours are handed down to the later part functions too, so a change here
    // recolours models well beyond the household ones.
    const glm::vec3 wood = hex("b07a46"), dark = hex("6d4c41"), white = hex("f5f5f5");
    switch (t) {
        case CHAIR:
            return chair(wood, dark);
        case TABLE:
            return table(wood, dark);
        case SOFA:
            return sofa();
        case BED:
            return bed(wood, dark, white);
        case LAMP:
            return lamp(dark);
        case BOX:
            return box_carton();
        case BIG_BOX:
            return big_box(white);
        case PLANT:
            return plant();
        case FRIDGE:
            return fridge();
        case TV:
            return tv();
        case SHELF:
            return bookcase(wood);
        case TRASH:
            return trash();
        case BALL:
            return ball_toy();
        case BARREL:
            return barrel();
        case BATH:
            return bath(white);
        case TREE:
            return tree();
        case BUSH:
            return bush();
        case CONE:
            return traffic_cone(white);
        case TEDDY:
            return teddy();
        case BLOCK:
            return toy_block();
        case TOILET:
            return toilet(white);
        default:
            // There is no range check: -1 leaves by this path just as DESK does. A household type
            // without a case above would also be passed on rather than stopped here.
            return _parts2(t, wood, dark, white);
    }
}

}  // namespace game::props
