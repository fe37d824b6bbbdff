// Models of the school, the shop, the park and the street, DESK to CAR.
#include <cmath>

#include "game/catalog/props_models_parts.h"

namespace game::props {

using colours::darken;
using colours::hex;
using colours::lighten;

namespace {

// Builds the school, shop, park and street props, plus some for the house and garden, from
// coloured primitives. The function at the end gathers three colours from the caller and three
// fixed ones in a palette, then picks one builder by the prop number; numbers it does not know go
// on to the next function in the chain. Builders depend on nothing but their palette and return a
// new list. Heights count up from the ground at y = 0, fronts face -z, and details sit slightly
// proud of the faces they decorate.
struct Town {
    glm::vec3 wood, dark, white, metal, red, black;
};

// The parts meet at shared heights: the legs end at 3.15, the underside of the top, and the book
// lies at 3.45, its upper side. Moving the top means moving both.
PartList school_desk(const Town& c) {
    PartList p = {
        box({0, 3.3, 0}, {4, 0.3, 3}, c.wood),
        box({0, 2.6, 0.1}, {3.6, 0.1, 2.4}, hex("78909c")),
        box({0.8, 3.55, -0.2}, {1.4, 0.2, 1.0}, hex("1e88e5")),
    };
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.3f, 1.3f}) p.push_back(box({x, 1.575, z}, {0.25, 3.15, 0.25}, c.metal));
    return p;
}

// The front is layered so that nothing shares a plane: the frame's face is at z = -0.15, the green
// panel's at -0.195 and the chalk lines' at -0.21. Moving the panel forward by 0.02 would swallow
// the writing.
PartList chalkboard(const Town& c) {
    const glm::vec3 chalk = hex("eeeeee");
    return {
        box({0, 3.6, 0}, {8.4, 4.4, 0.3}, c.wood),
        box({0, 3.6, -0.17}, {7.8, 3.8, 0.05}, hex("2e5d4b")),
        box({0, 1.45, -0.35}, {7.8, 0.15, 0.5}, c.wood),
        box({-4.0, 3.0, 0}, {0.3, 6, 0.3}, c.dark),
        box({4.0, 3.0, 0}, {0.3, 6, 0.3}, c.dark),
        box({-4.0, 0.1, 0}, {0.4, 0.2, 1.4}, c.dark),
        box({4.0, 0.1, 0}, {0.4, 0.2, 1.4}, c.dark),
        box({-1.6, 4.7, -0.2}, {3.0, 0.1, 0.02}, chalk),
        box({-0.9, 4.0, -0.2}, {4.4, 0.1, 0.02}, chalk),
        box({-1.9, 3.3, -0.2}, {2.4, 0.1, 0.02}, chalk),
        box({2.4, 2.5, -0.2}, {1.6, 0.1, 0.02}, chalk),
        box({1.5, 1.6, -0.4}, {0.5, 0.12, 0.12}, chalk),
    };
}

PartList locker(const Town& c) {
    const glm::vec3 blue = hex("5c8ec9"), slot = hex("2c3e50");
    PartList p = {
        box({0, 4, 0}, {3, 8, 2.5}, blue),
        box({0, 4, -1.27}, {2.7, 7.6, 0.05}, lighten(blue, 0.15f)),
        box({1.0, 4.2, -1.33}, {0.15, 0.8, 0.12}, c.metal),
    };
    // Three slots lie near the top and two near the bottom. They reach z = -1.31, just beyond the
    // door's face at -1.295.
    for (float y : {7.0f, 6.7f, 6.4f, 1.6f, 1.3f}) p.push_back(box({0, y, -1.3}, {1.6, 0.12, 0.02}, slot));
    return p;
}

// The stem ends at 1.55, the lowest point of the upright ring, which carries the globe and clears
// it by 0.06. The continents are balls centred inside the sphere, so only their outer parts rise
// above the blue: the first one's centre is 0.71 from the middle of a sphere of radius 1.0.
PartList globe(const Town& c) {
    const glm::vec3 land = hex("43a047");
    return {
        cyl({0, 0.15, 0}, 1.0, 0.3, 0.8, c.dark),
        cyl({0, 0.9, 0}, 0.12, 1.3, 0.12, c.dark),
        ball({0, 2.75, 0}, 1.0, 2.0, hex("1e88e5")),
        ring({0, 2.75, 0}, 1.06, 1.2, hex("ffc107"), false, r90x),
        ball({0.38, 3.0, -0.55}, 0.42, 0.6, land),
        ball({-0.45, 2.55, -0.5}, 0.45, 0.8, land),
        ball({0.25, 2.45, 0.6}, 0.5, 0.6, land),
    };
}

// Two octaves of keys under the black upright case; the case and the black keys share one surface,
// the white keys and the sheet music the other.
PartList piano(const Town& c) {
    // The white keys are one slab 5.6 wide, 14 keys of 0.4. No lines divide them; the black keys
    // alone mark the positions.
    PartList p = {
        box({0, 2.5, 0.7}, {6, 5, 1.8}, c.black),          box({0, 2.6, -0.9}, {6, 0.4, 1.4}, c.black),
        box({-2.7, 1.2, -1.35}, {0.4, 2.4, 0.4}, c.black), box({2.7, 1.2, -1.35}, {0.4, 2.4, 0.4}, c.black),
        box({0, 2.925, -0.9}, {5.6, 0.25, 1.3}, c.white),  box({0, 4.0, -0.23}, {1.6, 1.0, 0.05}, c.white),
    };
    // Black keys stand between the white keys C-D, D-E, F-G, G-A and A-B of each octave.
    const int gaps[] = {1, 2, 4, 5, 6};
    // The slab starts at x = -2.8, and the boundary after key n is 0.4 * n further on. The first
    // black key is thus at -2.4 and the last, with 7 + 6 = 13, at 2.4. The keys start at 3.0, sunk
    // 0.05 into the slab.
    for (int octave = 0; octave < 2; ++octave)
        for (int g : gaps)
            p.push_back(box({-2.8f + 0.4f * static_cast<float>(7 * octave + g), 3.1, -0.6}, {0.22, 0.2, 0.75},
                            c.black));
    return p;
}

// The layers are 0.7 high and stack at 0, 0.7, 1.4 and 2.1, each 0.2 narrower and 0.1 shallower
// than the one below. The two alternating wood shades make the sections readable. The pad on top
// keeps the last layer's footprint.
PartList vaulting_box(const Town& c) {
    const glm::vec3 light = lighten(c.wood, 0.2f);
    return {
        box({0, 0.35, 0}, {5, 0.7, 3}, c.wood),           box({0, 1.05, 0}, {4.8, 0.7, 2.9}, light),
        box({0, 1.75, 0}, {4.6, 0.7, 2.8}, c.wood),       box({0, 2.45, 0}, {4.4, 0.7, 2.7}, light),
        box({0, 3.1, 0}, {4.4, 0.6, 2.7}, hex("f5f0e0")),
    };
}

// An open wire basket on four castors, pushed by the handle at the back.
PartList shopping_cart(const Town& c) {
    const glm::vec3 wire = darken(c.metal, 0.15f);
    PartList p = {
        box({0, 2.0, 0}, {3.2, 0.1, 4.4}, c.metal),
        cyl({0, 4.0, 2.4}, 0.12, 3.4, 0.12, c.red, false, r90z),
    };
    // Three levels of four thin bars outline the walls, so the basket stays open and can be seen
    // through.
    for (float y : {2.6f, 3.2f, 3.8f}) {
        p.push_back(box({-1.6, y, 0}, {0.08, 0.08, 4.4}, wire));
        p.push_back(box({1.6, y, 0}, {0.08, 0.08, 4.4}, wire));
        p.push_back(box({0, y, -2.2}, {3.2, 0.08, 0.08}, wire));
        p.push_back(box({0, y, 2.2}, {3.2, 0.08, 0.08}, wire));
    }
    // The corner posts span 2.0 to 3.9, from the floor of the basket to just above the highest
    // bars.
    for (float x : {-1.6f, 1.6f})
        for (float z : {-2.2f, 2.2f}) p.push_back(box({x, 2.95, z}, {0.1, 1.9, 0.1}, wire));
    for (float z : {-1.8f, 1.8f})
        for (float x : {-1.4f, 1.4f}) {
            // The strut reaches down to 0.2, inside the wheel, whose top is at 0.6, and up to the
            // basket's floor at 2.0.
            p.push_back(box({x, 1.1, z}, {0.15, 1.8, 0.15}, c.metal));
            p.push_back(cyl({x, 0.3, z}, 0.3, 0.2, 0.3, c.black, false, r90z));
        }
    return p;
}

PartList fruit_crate(const Town& c) {
    PartList p = {box({0, 0.15, 0}, {3.3, 0.3, 3.3}, c.wood)};
    // Slats 0.6 high at a spacing of 1.0 leave a gap of 0.4 between the two rows.
    for (float y : {0.8f, 1.8f}) {
        p.push_back(box({0, y, -1.7}, {3.6, 0.6, 0.2}, c.wood));
        p.push_back(box({0, y, 1.7}, {3.6, 0.6, 0.2}, c.wood));
        // The slats on these sides are 0.56 high rather than 0.6, so their edges lie 0.02 inside
        // the levels of the other two sides where they meet at the corners.
        p.push_back(box({-1.7, y, 0}, {0.2, 0.56, 3.2}, c.wood));
        p.push_back(box({1.7, y, 0}, {0.2, 0.56, 3.2}, c.wood));
    }
    // The posts reach 1.83, slightly past the slats' outer faces at 1.8, and so cover the corner
    // joints.
    for (float x : {-1.68f, 1.68f})
        for (float z : {-1.68f, 1.68f}) p.push_back(box({x, 1.1, z}, {0.3, 2.2, 0.3}, c.dark));
    const glm::vec3 fruit[] = {hex("ff9800"), c.red};
    int k = 0;
    // A single layer of six fruits fills the top of the crate, centred at 2.2, the height of the
    // posts, so their upper halves show.
    for (float x : {-0.9f, 0.0f, 0.9f})
        for (float z : {-0.8f, 0.8f}) p.push_back(ball({x, 2.2, z}, 0.55, 1.1, fruit[k++ % 2]));
    return p;
}

PartList watermelon() {
    const glm::vec3 stripe = hex("1b5e20");
    PartList p = {ball({0, 1.35, 0}, 1.35, 2.7, hex("2e7d32"))};
    // The rings stand upright, and a full circle marks two opposite sides, so three of them 60
    // degrees apart make six stripes. A yaw of 180 would repeat the first.
    for (float yaw : {0.0f, 60.0f, 120.0f})
        p.push_back(ring({0, 1.35, 0}, 1.23, 1.35, stripe, false, {90, yaw, 0}));
    p.push_back(cyl({0, 2.72, 0}, 0.08, 0.2, 0.05, hex("795548")));
    return p;
}

// The roof prism starts at 3.0, the top of the carton, and the thin box along its ridge forms the
// seam. The cap is tilted by -45 degrees about z, toward +x, to sit on the sloping side. The blue
// band is 0.01 proud all round.
PartList milk_carton(const Town& c) {
    return {
        box({0, 1.5, 0}, {2, 3.0, 2}, c.white),
        prism({0, 3.4, 0}, {2, 0.8, 2}, c.white),
        box({0, 1.6, 0}, {2.02, 1.1, 2.02}, hex("42a5f5")),
        box({0, 3.75, 0}, {0.12, 0.1, 2.0}, c.white),
        cyl({0.5, 3.45, -0.55}, 0.22, 0.3, 0.22, c.red, false, {0, 0, -45}),
    };
}

// Everything on the counter rests on 3.2, the top of the dark slab: the belt is 0.1 thick with its
// centre at 3.25, and the till is 0.8 high with its centre at 3.6. The stand runs from inside the
// till to inside the screen.
PartList checkout(const Town& c) {
    return {
        box({0, 1.5, 0}, {8.2, 3.0, 3.2}, hex("90a4ae")),
        box({0, 3.1, 0}, {8.2, 0.2, 3.2}, hex("546e7a")),
        box({0, 2.4, -1.62}, {8.2, 0.5, 0.05}, c.red),
        box({-1.3, 3.25, 0}, {5, 0.1, 2}, c.black),
        box({2.8, 3.6, 0.4}, {1.6, 0.8, 1.4}, hex("455a64")),
        box({2.8, 4.7, 0.5}, {1.4, 0.9, 0.15}, hex("4fc3f7"), true),
        box({2.8, 4.1, 0.6}, {0.2, 0.5, 0.2}, hex("455a64")),
    };
}

// 27 parts in 11 surfaces: the frame, the shelves and goods in nine colours.
PartList store_shelf(const Town& c) {
    const glm::vec3 frame = hex("b0bec5"), board = c.white;
    PartList p = {
        box({0, 0.25, 0}, {8, 0.5, 2.6}, frame),   box({0, 3.5, 1.2}, {8, 7, 0.2}, frame),
        box({-3.9, 3.5, 0}, {0.2, 7, 2.6}, frame), box({3.9, 3.5, 0}, {0.2, 7, 2.6}, frame),
        box({0, 6.85, 0}, {8, 0.3, 2.6}, frame),
    };
    for (float y : {2.0f, 3.8f, 5.6f}) p.push_back(box({0, y, -0.05}, {7.6, 0.15, 2.4}, board));
    const glm::vec3 goods[] = {hex("e53935"), hex("fb8c00"), hex("fdd835"), hex("43a047"), hex("1e88e5"),
                               hex("8e24aa"), hex("ec407a"), hex("00acc1"), hex("6d4c41")};
    // The levels the goods stand on: the top of the base at 0.5, then the boards' centres plus
    // half their thickness, such as 2.0 + 0.075 = 2.075. They must follow any change to the
    // boards.
    const float floors[] = {0.5f, 2.075f, 3.875f, 5.675f};
    const int per_row[] = {5, 5, 5, 4};
    // k runs on through all the rows, so a row does not start with the same colour as the one
    // below it.
    int k = 0;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < per_row[row]; ++i, ++k) {
            // The row's 7.2 units are shared equally: five goods get 1.44 each and four get 1.8.
            // The added 0.5 centres a good in its share, so the first of five is at -3.6 + 0.72 =
            // -2.88.
            const float step = 7.2f / static_cast<float>(per_row[row]);
            const float x = -3.6f + step * (static_cast<float>(i) + 0.5f);
            const glm::vec3 colour = goods[k % 9];
            // Boxes and cans alternate. As there are nine colours, an odd number, a colour's next
            // use has the other shape: goods 0 and 9 are both red, a box and a can. The added 0.6
            // and 0.55 are half the heights, so both stand on the board.
            if (k % 2 == 0)
                p.push_back(box({x, floors[row] + 0.6f, -0.2}, {step - 0.25f, 1.2, 1.8}, colour));
            else
                p.push_back(cyl({x, floors[row] + 0.55f, -0.3}, 0.5, 1.1, 0.5, colour));
        }
    return p;
}

PartList park_bench(const Town& c) {
    PartList p;
    // Slats 0.6 deep at a spacing of 0.7 leave gaps of 0.1. Their underside at 1.6 is the top of
    // the legs.
    for (float z : {-0.9f, -0.2f, 0.5f}) p.push_back(box({0, 1.7, z}, {7, 0.2, 0.6}, c.wood));
    for (float y : {2.6f, 3.3f}) p.push_back(box({0, y, 1.1}, {7, 0.5, 0.2}, c.wood));
    for (float x : {-3.0f, 3.0f}) {
        p.push_back(box({x, 0.8, -0.1}, {0.3, 1.6, 2.2}, c.black));
        // The back posts start at 1.4, below the seat, and carry both slats of the backrest, which
        // is at the +z side.
        p.push_back(box({x, 2.45, 1.1}, {0.3, 2.1, 0.2}, c.black));
        p.push_back(box({x, 2.4, -0.1}, {0.3, 0.2, 2.0}, c.black));
    }
    return p;
}

// Ladder at the back (+z), the chute running down to the front.
PartList playground_slide() {
    const glm::vec3 blue = hex("1e88e5"), red = hex("e53935"), yellow = hex("fdd835");
    // The chute joins the platform's front edge, y = 6.0 and z = 2.4, to the run-out, y = 0.5 and
    // z = -4.8. A drop of 5.5 over a run of 7.2 gives the length sqrt(5.5^2 + 7.2^2) = 9.06 and
    // the angle atan(5.5 / 7.2) = 37.4 degrees. Moving either end changes the centre, length and
    // angle of the chute and of both side rails.
    PartList p = {
        box({0, 6.0, 3.6}, {3.4, 0.3, 2.4}, blue),
        box({0, 3.25, -1.2}, {2.4, 0.2, 9.06}, yellow, false, {-37.4, 0, 0}),
        box({-1.3, 3.55, -1.2}, {0.2, 0.6, 9.06}, red, false, {-37.4, 0, 0}),
        box({1.3, 3.55, -1.2}, {0.2, 0.6, 9.06}, red, false, {-37.4, 0, 0}),
        box({0, 0.4, -5.2}, {2.4, 0.2, 0.8}, yellow),
        box({-1.6, 6.9, 3.6}, {0.15, 0.8, 2.4}, red),
        box({1.6, 6.9, 3.6}, {0.15, 0.8, 2.4}, red),
    };
    // The legs go on past the platform to 7.5 and so also hold the side guards, which span 6.5 to
    // 7.3.
    for (float x : {-1.7f, 1.7f})
        for (float z : {2.5f, 4.7f}) p.push_back(box({x, 3.75, z}, {0.3, 7.5, 0.3}, blue));
    for (float x : {-1.2f, 1.2f}) p.push_back(box({x, 3.0, 5.3}, {0.2, 6.0, 0.2}, red));
    // The rungs are 2.4 wide, the distance between the centres of the ladder's rails, so their
    // ends are hidden inside the rails.
    for (float y : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) p.push_back(box({0, y, 5.3}, {2.4, 0.15, 0.15}, red));
    return p;
}

PartList street_lamp() {
    const glm::vec3 iron = hex("37474f");
    return {
        cyl({0, 0.4, 0}, 0.9, 0.8, 0.7, iron),   cyl({0, 5.9, 0}, 0.25, 10.2, 0.18, iron),
        cyl({0, 10.9, 0}, 0.4, 0.3, 0.5, iron),  ball({0, 11.3, 0}, 0.55, 1.0, hex("fff3c4"), true),
        cyl({0, 11.95, 0}, 0.9, 0.7, 0.2, iron),
    };
}

// The two side outlets are one cylinder through the body: 1.8 long, it shows 0.3 on either side of
// a radius of 0.6. The front outlet is separate and starts at z = -0.54, inside the body.
PartList hydrant() {
    const glm::vec3 red = hex("d32f2f"), caps = hex("b71c1c");
    return {
        cyl({0, 0.15, 0}, 0.8, 0.3, 0.8, caps),
        cyl({0, 1.35, 0}, 0.6, 2.1, 0.6, red),
        ball({0, 2.4, 0}, 0.6, 0.8, red),
        cyl({0, 2.95, 0}, 0.2, 0.5, 0.15, caps),
        cyl({0, 1.8, 0}, 0.25, 1.8, 0.25, caps, false, r90z),
        cyl({0, 1.5, -0.72}, 0.3, 0.36, 0.3, caps, false, r90x),
    };
}

// The rounded top is a cylinder lying along x, centred on the body's upper edge at 3.8, so its
// lower half is hidden in the box. Its length of 2.0 matches the body's width.
PartList postbox(const Town& c) {
    const glm::vec3 red = hex("e53935");
    return {
        box({0, 0.3, 0}, {2.2, 0.6, 2.0}, hex("37474f")),  box({0, 2.2, 0}, {2.0, 3.2, 1.8}, red),
        cyl({0, 3.8, 0}, 0.8, 2.0, 0.8, red, false, r90z), box({0, 3.3, -0.92}, {1.2, 0.12, 0.05}, c.black),
        box({0, 2.4, -0.92}, {0.9, 0.6, 0.04}, c.white),
    };
}

PartList vending_machine(const Town& c) {
    const glm::vec3 body = hex("c62828"), panel = hex("37474f");
    PartList p = {
        box({0, 4, 0}, {4.5, 8, 3.5}, body),
        box({-0.6, 4.9, -1.76}, {2.8, 5.0, 0.1}, hex("e1f5fe"), true),
        box({1.6, 5.0, -1.76}, {0.9, 2.4, 0.1}, panel),
        box({1.6, 3.3, -1.78}, {0.3, 0.5, 0.06}, c.metal),
        box({-0.6, 1.2, -1.76}, {2.8, 0.8, 0.1}, c.black),
        box({0, 7.4, -1.76}, {4.3, 0.8, 0.1}, c.white),
    };
    // The buttons stand on the dark panel, which spans 3.8 to 6.2 in height. Their backs at z =
    // -1.805 are just inside its face at -1.81, so no gap opens.
    for (float y : {5.8f, 5.2f, 4.6f, 4.0f}) p.push_back(box({1.6, y, -1.83}, {0.4, 0.3, 0.05}, c.metal));
    return p;
}

// Three overlapping balls in different greys break up the outline. The largest and the smallest
// reach below the ground, to -0.6 and -0.3, which gives the rock a broad foot.
PartList rock() {
    return {
        ball({0, 1.0, 0}, 2.2, 3.2, hex("9e9e9e")),
        ball({1.0, 2.1, -0.3}, 1.5, 3.0, hex("8a8a8a")),
        ball({-1.2, 0.8, 0.6}, 1.3, 2.2, hex("757575")),
    };
}

// Base, trunk, head and gable stack at 1.2, 6.0 and 8.6. The pendulum's rod ends at 2.6, the
// centre of its bob, and both lie in front of the dark door. The hands are placed off centre so
// that one end of each lies near the dial's middle at 7.3; moving the dial means moving them too.
PartList grandfather_clock(const Town& c) {
    const glm::vec3 brass = hex("ffc107");
    return {
        box({0, 0.6, 0}, {2.6, 1.2, 1.8}, c.dark),
        box({0, 3.6, 0}, {2.0, 4.8, 1.4}, c.wood),
        box({0, 3.7, -0.72}, {1.2, 3.2, 0.05}, hex("3e2723")),
        box({0, 3.6, -0.76}, {0.08, 2.0, 0.04}, brass),
        cyl({0, 2.6, -0.78}, 0.35, 0.08, 0.35, brass, false, r90x),
        box({0, 7.3, 0.05}, {2.6, 2.6, 1.7}, c.dark),
        cyl({0, 7.3, -0.85}, 1.0, 0.1, 1.0, hex("fff8e1"), false, r90x),
        box({0, 7.6, -0.92}, {0.08, 0.7, 0.04}, c.black),
        box({0.25, 7.3, -0.92}, {0.55, 0.08, 0.04}, c.black),
        prism({0, 8.85, 0.05}, {2.6, 0.5, 1.7}, c.dark),
    };
}

PartList washing_machine(const Town& c) {
    // The door is a metal ring around a disc: the disc's radius equals the ring's inner radius,
    // 1.0, so they close without a gap.
    PartList p = {
        box({0, 2.4, 0.1}, {4, 4.4, 3.8}, c.white),
        box({0, 3.95, -1.83}, {3.8, 0.7, 0.05}, hex("cfd8dc")),
        cyl({1.3, 3.95, -1.9}, 0.25, 0.12, 0.25, hex("546e7a"), false, r90x),
        box({-1.0, 3.95, -1.87}, {1.2, 0.35, 0.04}, hex("263238")),
        ring({0, 1.9, -1.85}, 1.0, 1.35, c.metal, false, r90x),
        cyl({0, 1.9, -1.84}, 1.0, 0.1, 1.0, hex("546e7a"), false, r90x),
    };
    for (float x : {-1.7f, 1.7f})
        for (float z : {-1.5f, 1.7f}) p.push_back(box({x, 0.1, z}, {0.4, 0.2, 0.4}, hex("424242")));
    return p;
}

// The gable and the arched door face the front.
PartList doghouse(const Town& c) {
    const glm::vec3 hole = hex("3e2723");
    // The doorway is a box 1.6 wide under a disc of radius 0.8 centred on the box's top edge at
    // 1.7, so the arch continues the sides smoothly. The roof is wider and deeper than the walls
    // and overhangs them by 0.3 and 0.2.
    return {
        box({0, 0.1, 0}, {4.8, 0.2, 5}, c.dark),
        box({0, 1.7, 0}, {4.4, 3.0, 4.6}, c.wood),
        prism({0, 4.15, 0}, {5, 1.9, 5}, hex("c62828")),
        box({0, 0.95, -2.32}, {1.6, 1.5, 0.05}, hole),
        cyl({0, 1.7, -2.32}, 0.8, 0.05, 0.8, hole, false, r90x),
        box({0, 2.85, -2.33}, {1.4, 0.4, 0.05}, c.white),
    };
}

PartList mushroom() {
    const glm::vec3 dots = hex("fafafa");
    PartList p = {
        cyl({0, 1.0, 0}, 0.6, 2.0, 0.5, hex("fff3e0")),
        ball({0, 2.15, 0}, 1.5, 2.3, hex("e53935")),
        ball({0, 3.25, -0.2}, 0.3, 0.3, dots),
    };
    // The spots are a quarter turn apart, and the start at 20 degrees keeps them off the exact
    // front.
    for (float deg : {20.0f, 110.0f, 200.0f, 290.0f}) {
        const float a = glm::radians(deg);
        // The spots' centres lie on the cap: 2.84 is 0.69 above its centre, and 1.5 * sqrt(1 -
        // (0.69 / 1.15)^2) = 1.2. A new cap size needs a new radius or height here.
        p.push_back(ball({1.2f * std::sin(a), 2.84, -1.2f * std::cos(a)}, 0.3, 0.4, dots));
    }
    return p;
}

PartList car(const Town& c) {
    const glm::vec3 paint = hex("1e88e5"), glass = hex("263238");
    // The cabin sits on the body at 2.4, and its panes are centred 0.02 outside its faces so that
    // they show. The front lamps glow, while the rear ones are plain red.
    PartList p = {
        box({0, 1.5, 0}, {5.6, 1.8, 10.4}, paint),
        box({0, 3.4, 0.6}, {5.0, 2.0, 5.4}, lighten(paint, 0.1f)),
        box({0, 3.4, -2.12}, {4.6, 1.5, 0.05}, glass),
        box({0, 3.4, 3.32}, {4.6, 1.5, 0.05}, glass),
        box({-2.52, 3.4, 0.6}, {0.05, 1.4, 4.6}, glass),
        box({2.52, 3.4, 0.6}, {0.05, 1.4, 4.6}, glass),
        box({-1.9, 1.8, -5.22}, {0.9, 0.5, 0.05}, hex("fff59d"), true),
        box({1.9, 1.8, -5.22}, {0.9, 0.5, 0.05}, hex("fff59d"), true),
        box({-1.9, 1.8, 5.22}, {0.8, 0.4, 0.05}, c.red),
        box({1.9, 1.8, 5.22}, {0.8, 0.4, 0.05}, c.red),
        box({0, 0.9, -5.2}, {5.8, 0.4, 0.2}, c.metal),
        box({0, 0.9, 5.2}, {5.8, 0.4, 0.2}, c.metal),
    };
    for (float x : {-2.7f, 2.7f})
        for (float z : {-3.4f, 3.4f}) {
            // The radius equals the axle height, so the tyres touch the ground. They span 2.4 to
            // 3.0 in x, which leaves 0.2 outside the body's side at 2.8.
            p.push_back(cyl({x, 1.0, z}, 1.0, 0.6, 1.0, c.black, false, r90z));
            p.push_back(cyl({x, 1.0, z}, 0.45, 0.64, 0.45, c.metal, false, r90z));
        }
    return p;
}

}  // namespace

PartList _parts2(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white) {
    // The initialisers go by position and must keep the order of Town's fields: the three passed
    // in, then metal, red and black.
    const Town c{wood, dark, white, hex("90a4ae"), hex("e53935"), hex("1f1f1f")};
    switch (t) {
        case DESK:
            return school_desk(c);
        case BOARD:
            return chalkboard(c);
        case LOCKER:
            return locker(c);
        case GLOBE:
            return globe(c);
        case PIANO:
            return piano(c);
        case VAULT:
            return vaulting_box(c);
        case CART:
            return shopping_cart(c);
        case CRATE:
            return fruit_crate(c);
        case MELON:
            return watermelon();
        case MILK:
            return milk_carton(c);
        case COUNTER:
            return checkout(c);
        case STORE_SHELF:
            return store_shelf(c);
        case BENCH:
            return park_bench(c);
        case SLIDE:
            return playground_slide();
        case STREETLAMP:
            return street_lamp();
        case HYDRANT:
            return hydrant();
        case POSTBOX:
            return postbox(c);
        case VENDING:
            return vending_machine(c);
        case ROCK:
            return rock();
        case CLOCK:
            return grandfather_clock(c);
        case WASHER:
            return washing_machine(c);
        case DOGHOUSE:
            return doghouse(c);
        case MUSHROOM:
            return mushroom();
        case CAR:
            return car(c);
        default:
            // The caller's colours are passed on unchanged, so the next function can build its own
            // palette from them.
            return _parts3(t, wood, dark, white);
    }
}

}  // namespace game::props
