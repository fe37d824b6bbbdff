// Models of the beach and the camp site, PALM to CANOE.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/catalog/props_models_parts.h"

namespace game::props {

using colours::darken;
using colours::hex;

namespace {

// The trunk is two tilted cylinders that must meet. The lower one, leaning 5 degrees, ends near x
// 0.46, y 6.0; the upper one, leaning 10, begins near x 0.45, y 5.8. Changing an angle or length
// means recomputing the other piece's centre.
PartList palm() {
    const glm::vec3 trunk = hex("8d6e63"), nut = hex("5d4037");
    PartList p = {
        cyl({0.2, 3.0, 0}, 0.65, 6.0, 0.55, trunk, false, {0, 0, -5}),
        cyl({0.9, 8.4, 0}, 0.55, 5.2, 0.42, trunk, false, {0, 0, -10}),
        ball({1.0, 10.8, -0.4}, 0.45, 0.9, nut),
        ball({1.5, 10.8, 0.3}, 0.45, 0.9, nut),
    };
    for (int k = 0; k < 6; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 6.0f;
        // The leaf's centre lies 2.4 out from the crown along (cos a, 0, -sin a), the direction in
        // which a turn by a about y carries the x axis. The minus sign keeps position and rotation
        // in step: for k = 1, a is 60 degrees and the centre is about (2.5, 10.7, -2.08).
        const glm::vec3 centre =
            glm::vec3(1.3, 11.2, 0) + 2.4f * glm::vec3(std::cos(a), 0, -std::sin(a)) - glm::vec3(0, 0.5, 0);
        // The -22 about z is applied before the turn about y, so each leaf droops along its own
        // length: its inner end rises to about 11.6 at the crown and its outer end falls to about
        // 9.8.
        p.push_back(box(centre, {5.0, 0.2, 1.4}, hex(k % 2 == 0 ? "43a047" : "2e7d32"), false,
                        {0, glm::degrees(a), -22}));
    }
    return p;
}

// A canopy in three bands on a thin pole; the bands keep one slope so it reads as one cone.
PartList parasol(glm::vec3 white) {
    // Each band loses 2.5 of radius per unit of height: 1.5 over 0.6, then 1.0 over 0.4 twice.
    // Each also starts at the height and radius where the one below ends (6.3 at 2.0, 6.7 at 1.0),
    // so a change to one band must be carried into its neighbours.
    const glm::vec3 stripe = hex("ff7043");
    return {
        cyl({0, 0.15, 0}, 0.8, 0.3, 0.8, hex("9e9e9e")), cyl({0, 3.5, 0}, 0.12, 7.0, 0.12, white),
        cyl({0, 6.0, 0}, 3.5, 0.6, 2.0, stripe),         cyl({0, 6.5, 0}, 2.0, 0.4, 1.0, white),
        cyl({0, 6.9, 0}, 1.0, 0.4, 0.0, stripe),         ball({0, 7.05, 0}, 0.15, 0.3, white),
    };
}

// The backrest rises at the back (+z); the foot end faces the front.
PartList deckchair(glm::vec3 white) {
    // The backrest is 2.5 long and tilted by 36.9 degrees, which gives a rise of 1.5 and a run of
    // 2.0. Its lower end therefore falls at y 1.0, z 1.2, exactly where the seat ends. The white
    // stripes are 0.02 larger than the cushion in width and thickness, so they show on all sides
    // of it.
    const glm::vec3 cushion = hex("29b6f6");
    PartList p = {
        box({0, 1.0, -1.1}, {2.4, 0.25, 4.6}, cushion),
        box({0, 1.0, -2.4}, {2.42, 0.27, 0.6}, white),
        box({0, 1.0, -0.4}, {2.42, 0.27, 0.6}, white),
        box({0, 1.75, 2.2}, {2.4, 0.25, 2.5}, cushion, false, {-36.9, 0, 0}),
        box({-1.25, 0.85, -1.1}, {0.12, 0.12, 4.6}, white),
        box({1.25, 0.85, -1.1}, {0.12, 0.12, 4.6}, white),
    };
    for (float x : {-1.1f, 1.1f})
        for (float z : {-3.2f, 1.0f}) p.push_back(box({x, 0.45, z}, {0.15, 0.9, 0.15}, white));
    return p;
}

// Roofs sit where their towers end, at 3.8 for the middle one and 2.6 for the corners, and are
// slightly wider than the towers to form eaves. The gate plate pokes out of the front wall at z
// -2.1 by 0.045.
PartList sandcastle() {
    const glm::vec3 sand = hex("e6c98a"), top = hex("d4b06a");
    PartList p = {
        box({0, 0.8, 0}, {4.2, 1.6, 4.2}, sand),
        cyl({0, 1.9, 0}, 1.2, 3.8, 1.0, sand),
        cyl({0, 4.2, 0}, 1.2, 0.8, 0.0, top),
        box({0, 0.5, -2.12}, {1.0, 1.0, 0.05}, hex("a1887f")),
    };
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.8f, 1.8f}) {
            p.push_back(cyl({x, 1.3, z}, 0.7, 2.6, 0.7, sand));
            p.push_back(cyl({x, 3.0, z}, 0.75, 0.8, 0.0, top));
        }
    return p;
}

// The board stands on its tail in a low rack.
PartList surfboard(glm::vec3 dark) {
    // The tail prism is turned by 180 degrees to mirror the nose, and the straight middle overlaps
    // it by 0.1. The stripe is 0.02 deeper than the board, so it shows on both faces; the fin
    // starts just inside the rear face at z 0.15.
    const glm::vec3 board = hex("4fc3f7"), stripe = hex("ff7043");
    return {
        box({0, 0.15, 0}, {1.8, 0.3, 1.0}, dark),
        prism({0, 0.55, 0}, {1.7, 0.5, 0.3}, board, false, {0, 0, 180}),
        box({0, 3.5, 0}, {1.7, 5.6, 0.3}, board),
        prism({0, 6.75, 0}, {1.7, 0.9, 0.3}, board),
        box({0, 3.6, 0}, {0.3, 6.0, 0.32}, stripe),
        box({0, 1.6, 0.32}, {0.08, 0.8, 0.35}, stripe),
    };
}

// The tube's thickness follows from the two radii: (1.6 - 0.3) / 2 = 0.65, which is also the
// height of its centre, so the ring rests on the ground. The valve sits on the tube's crest, at x
// (0.3 + 1.6) / 2 = 0.95 and y 1.3.
PartList swim_ring(glm::vec3 white) {
    return {
        ring({0, 0.65, 0}, 0.3, 1.6, hex("ff4081")),
        cyl({0.95, 1.3, 0}, 0.12, 0.2, 0.12, white),
    };
}

// The lid begins at 2.0, where the body ends. The handle's two posts go 0.1 into the lid, whose
// top is at 2.5, and the latch stands 0.03 out from the front at z -1.15.
PartList cooler(glm::vec3 white) {
    const glm::vec3 blue = hex("1e88e5"), grip = hex("9e9e9e");
    return {
        box({0, 1.0, 0}, {3.5, 2.0, 2.3}, blue),    box({0, 2.25, 0}, {3.5, 0.5, 2.3}, white),
        box({0, 2.6, 0}, {1.8, 0.2, 0.3}, grip),    box({-0.8, 2.55, 0}, {0.2, 0.3, 0.3}, grip),
        box({0.8, 2.55, 0}, {0.2, 0.3, 0.3}, grip), box({0, 1.6, -1.16}, {0.8, 0.3, 0.04}, white),
    };
}

// A rowing boat with its bow to the front (-z).
PartList rowing_boat(glm::vec3 wood, glm::vec3 white) {
    // Turning the bow prism by -90 about x points its height along -z and stands its depth
    // upright. It then covers z -5.2 to -2.8, ending where the side walls begin, and y 0.3 to 1.9,
    // the same as the walls. New hull sizes must keep both matches.
    const glm::vec3 hull = hex("1565c0");
    PartList p = {
        box({0, 0.45, 1.2}, {3.4, 0.3, 8.0}, wood),
        box({-1.85, 1.1, 1.2}, {0.3, 1.6, 8.0}, hull),
        box({1.85, 1.1, 1.2}, {0.3, 1.6, 8.0}, hull),
        box({0, 1.1, 5.05}, {4.0, 1.6, 0.3}, hull),
        box({0, 0.15, 1.2}, {2.6, 0.3, 7.6}, darken(hull, 0.3f)),
        prism({0, 1.1, -4.0}, {4.0, 2.4, 1.6}, hull, false, {-90, 0, 0}),
        box({-1.85, 2.05, 1.2}, {0.35, 0.3, 8.0}, white),
        box({1.85, 2.05, 1.2}, {0.35, 0.3, 8.0}, white),
    };
    for (float z : {-1.0f, 2.5f}) p.push_back(box({0, 1.5, z}, {3.4, 0.2, 0.8}, wood));
    // Each oar's shaft lies along z from -1.2 to 3.2, and its blade starts at 3.0, so the two
    // overlap by 0.2.
    for (float x : {-1.0f, 1.0f}) {
        p.push_back(cyl({x, 1.75, 1.0}, 0.1, 4.4, 0.1, darken(wood, 0.2f), false, r90x));
        p.push_back(box({x, 1.75, 3.6}, {0.5, 0.06, 1.2}, darken(wood, 0.2f)));
    }
    return p;
}

// A hut on stilts with a ladder up the front and a life ring on the rail.
PartList lifeguard_tower(glm::vec3 white) {
    // The front rail is two pieces that leave x -0.6 to 0.6 open, the same width as the ladder
    // below, so the climb leads through the gap. The roof starts at 8.1, on top of its posts.
    const glm::vec3 red = hex("e53935");
    PartList p = {
        box({0, 5.7, 0}, {4, 0.4, 4}, white),        prism({0, 8.65, 0}, {4, 1.1, 4}, red),
        box({0, 6.4, 1.9}, {4, 1.0, 0.2}, red),      box({-1.9, 6.4, 0}, {0.2, 1.0, 4}, red),
        box({1.9, 6.4, 0}, {0.2, 1.0, 4}, red),      box({-1.3, 6.4, -1.9}, {1.4, 1.0, 0.2}, red),
        box({1.3, 6.4, -1.9}, {1.4, 1.0, 0.2}, red), ring({1.3, 6.4, -2.05}, 0.25, 0.6, red, false, r90x),
    };
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.6f, 1.6f}) {
            // The stilts end at 5.5, under the platform. The roof posts stand on it from 5.9 and
            // are pushed out by 1.15, from 1.6 to 1.84, which puts them in line with the rails at
            // 1.9.
            p.push_back(box({x, 2.75, z}, {0.3, 5.5, 0.3}, white));
            p.push_back(box({x * 1.15f, 7.0, z * 1.15f}, {0.2, 2.2, 0.2}, white));
        }
    for (float x : {-0.6f, 0.6f}) p.push_back(box({x, 2.75, -1.9}, {0.15, 5.5, 0.15}, white));
    // The rungs are 1.1 apart, and their 1.2 width reaches the middle of both side poles.
    for (float y : {1.0f, 2.1f, 3.2f, 4.3f}) p.push_back(box({0, y, -1.9}, {1.2, 0.12, 0.12}, white));
    return p;
}

PartList tent() {
    // The entrance is a thin prism that starts just inside the front face at z -3.5 and stands out
    // by 0.035. The ridge pole is centred at 4.32 with radius 0.08, so its top is level with the
    // ridge at 4.4.
    const glm::vec3 peg = hex("9e9e9e");
    PartList p = {
        prism({0, 2.2, 0}, {6, 4.4, 7}, hex("ff8f00")),
        prism({0, 1.5, -3.51}, {2.4, 3.0, 0.05}, hex("5d4037")),
        cyl({0, 4.32, 0}, 0.08, 7.0, 0.08, peg, false, r90x),
    };
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.3f, 3.3f}) p.push_back(box({x, 0.2, z}, {0.12, 0.4, 0.12}, peg));
    return p;
}

// The log lies along x with its centre at its own radius, 0.9, so it touches the ground. The pale
// end discs stand out by 0.02 and are 0.12 smaller in radius, which leaves a rim of bark; the
// grain rings stand out a little further still.
PartList wood_log() {
    const glm::vec3 end = hex("d7b98e"), grain = hex("a1887f");
    return {
        cyl({0, 0.9, 0}, 0.9, 7, 0.9, hex("6d4c41"), false, r90z),
        cyl({-3.5, 0.9, 0}, 0.78, 0.04, 0.78, end, false, r90z),
        cyl({3.5, 0.9, 0}, 0.78, 0.04, 0.78, end, false, r90z),
        ring({-3.51, 0.9, 0}, 0.35, 0.45, grain, false, r90z),
        ring({3.51, 0.9, 0}, 0.35, 0.45, grain, false, r90z),
    };
}

// The cut face rises to 1.95, just above the bark at 1.9, and the grain ring is centred on that
// surface so that its upper half shows.
PartList stump() {
    const glm::vec3 bark = hex("6d4c41");
    PartList p = {
        cyl({0, 0.95, 0}, 1.2, 1.9, 1.1, bark),
        cyl({0, 1.92, 0}, 1.05, 0.06, 1.05, hex("d7b98e")),
        ring({0, 1.95, 0}, 0.45, 0.55, hex("a1887f")),
    };
    for (float deg : {30.0f, 150.0f, 270.0f}) {
        const float a = glm::radians(deg);
        // Angles are measured from the front (-z), so 30 degrees puts a root at about x 0.53, z
        // -0.91. The three are 120 degrees apart, and each rests on the ground with its centre at
        // 0.35.
        p.push_back(ball({1.05f * std::sin(a), 0.35, -1.05f * std::cos(a)}, 0.35, 0.7, bark));
    }
    return p;
}

// Base, glass and cap meet at 0.3 and 1.7, and only the glass glows. The upright handle reaches
// down to 1.75, inside the cap that ends at 2.1, so only its upper arc is seen.
PartList lantern(glm::vec3 dark) {
    const glm::vec3 green = hex("2e7d32");
    PartList p = {
        cyl({0, 0.15, 0}, 0.75, 0.3, 0.75, green),
        cyl({0, 1.0, 0}, 0.6, 1.4, 0.6, hex("ffe082"), true),
        cyl({0, 1.9, 0}, 0.8, 0.4, 0.4, green),
        ring({0, 2.2, 0}, 0.35, 0.45, dark, false, r90x),
    };
    for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float a = glm::radians(deg);
        // The bars stand at radius 0.62, just outside the glass at 0.6, so part of each shows. At
        // 45 degrees x and z are both about 0.44. The bars are as high as the glass.
        p.push_back(box({0.62f * std::sin(a), 1.0, 0.62f * std::cos(a)}, {0.08, 1.4, 0.08}, dark));
    }
    return p;
}

// The pockets face the front, the straps the back.
PartList backpack() {
    // The rounded top is a lying cylinder centred on the body's upper edge: its radius of 0.6 is
    // half the body's depth and its length equals the body's width, so the lower half is hidden
    // and the upper half continues the sides. Changing the body's size means changing both.
    const glm::vec3 body = hex("ef6c00"), pocket = darken(body, 0.2f), strap = hex("1f1f1f");
    return {
        box({0, 1.6, 0.2}, {2.4, 3.2, 1.2}, body),
        cyl({0, 3.2, 0.2}, 0.6, 2.4, 0.6, body, false, r90z),
        box({0, 1.1, -0.6}, {1.8, 1.4, 0.5}, pocket),
        box({0, 1.85, -0.62}, {1.8, 0.3, 0.55}, darken(body, 0.35f)),
        box({-0.6, 1.9, 0.875}, {0.3, 2.8, 0.15}, strap),
        box({0.6, 1.9, 0.875}, {0.3, 2.8, 0.15}, strap),
        cyl({-1.15, 1.0, 0.2}, 0.25, 1.0, 0.25, pocket),
        cyl({1.15, 1.0, 0.2}, 0.25, 1.0, 0.25, pocket),
    };
}

// Pointed at both ends, open on top with two seats and a paddle inside.
PartList canoe(glm::vec3 wood, glm::vec3 dark) {
    // The hull is a solid box, and the dark sheet 0.03 above its top at 1.3 gives the look of an
    // open inside. The end prisms turn by opposite angles so that both point outwards, and each
    // spans 2.5 from the box's end at z 3.0 to 5.5.
    const glm::vec3 hull = hex("c62828");
    return {
        box({0, 0.65, 0}, {2.8, 1.3, 6.0}, hull),
        prism({0, 0.65, -4.25}, {2.8, 2.5, 1.3}, hull, false, {-90, 0, 0}),
        prism({0, 0.65, 4.25}, {2.8, 2.5, 1.3}, hull, false, {90, 0, 0}),
        box({0, 1.31, 0}, {2.4, 0.04, 5.8}, darken(hull, 0.45f)),
        box({-1.4, 1.35, 0}, {0.15, 0.15, 6.0}, wood),
        box({1.4, 1.35, 0}, {0.15, 0.15, 6.0}, wood),
        box({0, 1.4, -2.0}, {2.8, 0.12, 0.4}, wood),
        box({0, 1.4, 2.0}, {2.8, 0.12, 0.4}, wood),
        cyl({0.6, 1.45, 0.5}, 0.07, 4.0, 0.07, dark, false, r90x),
        box({0.6, 1.45, -1.9}, {0.5, 0.06, 1.0}, dark),
    };
}

}  // namespace

// Takes the colours from the caller instead of defining its own, so wood, dark and white match the
// models of the earlier part functions.
PartList _parts3(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white) {
    switch (t) {
        case PALM:
            return palm();
        case PARASOL:
            return parasol(white);
        case DECKCHAIR:
            return deckchair(white);
        case SANDCASTLE:
            return sandcastle();
        case SURFBOARD:
            return surfboard(dark);
        case SWIMRING:
            return swim_ring(white);
        case COOLER:
            return cooler(white);
        case BOAT:
            return rowing_boat(wood, white);
        case LIFEGUARD:
            return lifeguard_tower(white);
        case TENT:
            return tent();
        case LOG:
            return wood_log();
        case STUMP:
            return stump();
        case LANTERN:
            return lantern(dark);
        case BACKPACK:
            return backpack();
        case CANOE:
            return canoe(wood, dark);
        default:
            // PINE and later types leave here, as does any index not listed above. A new beach or
            // camp model therefore needs its own case, since without one its index is quietly
            // passed on.
            return _parts_cold_farm_space(t, wood, dark, white);
    }
}

}  // namespace game::props
