// Models of the winter village, the farm and the space station, PINE to POD.
#include <cmath>

#include "game/catalog/props_models_parts.h"

namespace game::props {

using colours::darken;
using colours::hex;
using colours::lighten;

namespace {

// Builds the winter, farm and space props as lists of coloured boxes, balls, cylinders, cones,
// rings and prisms. The function at the end packs the caller's three colours and four fixed ones
// into a palette, switches on the prop number and returns the list from one builder. The builders
// keep no state between calls, so their order does not matter. The ground is y = 0 and the front
// is -z. Parts are placed by their centres, so a part standing on a level has its centre half its
// height above it.
struct Cold {
    glm::vec3 wood, dark, white, red, black, grey, snow;
};

// Cones are cylinders whose top radius is 0. The tiers overlap so that no gap shows: the trunk
// ends at 3.0 inside a cone starting at 2.5, and the cones span 2.5 to 7.0, 5.5 to 9.5 and 9.2 to
// 13.0.
PartList pine(const Cold& c) {
    return {
        cyl({0, 1.5, 0}, 0.6, 3.0, 0.5, c.dark),
        cyl({0, 4.75, 0}, 3.0, 4.5, 0.0, hex("2e7d32")),
        cyl({0, 7.5, 0}, 2.4, 4.0, 0.0, hex("388e3c")),
        cyl({0, 11.1, 0}, 1.7, 3.8, 0.0, hex("43a047")),
    };
}

// The balls sink into one another, spanning 0 to 3.4, 2.85 to 5.35 and 5.1 to 6.8, and the scarf
// hides the neck joint. Turning the nose by -90 degrees about x points its tip to the front: it
// runs from z = -0.8, inside the head, to -1.5. The arms turn by opposite angles about z so that
// both rise outwards.
PartList snowman(const Cold& c) {
    return {
        ball({0, 1.7, 0}, 1.8, 3.4, c.snow),
        ball({0, 4.1, 0}, 1.3, 2.5, c.snow),
        ball({0, 5.95, 0}, 0.9, 1.7, c.snow),
        ring({0, 5.25, 0}, 0.55, 1.0, c.red),
        cyl({0, 6.65, 0}, 0.8, 0.1, 0.8, c.black),
        cyl({0, 7.075, 0}, 0.55, 0.85, 0.55, c.black),
        cyl({0, 6.0, -1.15}, 0.15, 0.7, 0.0, hex("ff7043"), false, {-90, 0, 0}),
        ball({-0.3, 6.25, -0.78}, 0.1, 0.2, c.black),
        ball({0.3, 6.25, -0.78}, 0.1, 0.2, c.black),
        ball({0, 4.4, -1.25}, 0.13, 0.26, c.black),
        ball({0, 3.8, -1.25}, 0.13, 0.26, c.black),
        cyl({-1.35, 4.6, 0}, 0.06, 1.0, 0.04, c.dark, false, {0, 0, 50}),
        cyl({1.35, 4.6, 0}, 0.06, 1.0, 0.04, c.dark, false, {0, 0, -50}),
    };
}

// Runners curl up at the front.
PartList sled(const Cold& c) {
    const glm::vec3 runner = hex("c62828");
    PartList p;
    // Both sides come from one loop, so a change to a runner stays symmetrical.
    for (float x : {-1.1f, 1.1f}) {
        p.push_back(box({x, 0.075, 0.1}, {0.15, 0.15, 5.0}, runner));
        // The ring stands upright along the runner. Its centre height equals its outer radius,
        // 0.35, so it touches the ground just ahead of the runner's end at z = -2.4.
        p.push_back(ring({x, 0.35, -2.45}, 0.2, 0.35, runner, false, r90z));
        // The posts fill the space between runner and seat: 0.45 plus or minus 0.3 gives 0.15, the
        // runner's top, to 0.75, just inside the slats.
        for (float z : {-1.6f, 1.6f}) p.push_back(box({x, 0.45, z}, {0.15, 0.6, 0.15}, runner));
    }
    // Slats 1.3 deep at a spacing of 1.6 leave gaps of 0.3 between them.
    for (float z : {-1.6f, 0.0f, 1.6f}) p.push_back(box({0, 0.82, z}, {2.6, 0.15, 1.3}, c.wood));
    p.push_back(box({0, 1.05, 2.3}, {2.4, 0.3, 0.15}, c.wood));
    return p;
}

// The two ribbon bands are slightly larger than the box, 0.01 proud at the sides and 0.02 on top.
// With equal sizes their faces would coincide with the paper and flicker. The loops of the bow
// lean apart by opposite angles, and the ball covers the place where they meet.
PartList gift() {
    const glm::vec3 paper = hex("e53935"), ribbon = hex("ffd600");
    return {
        box({0, 1.3, 0}, {3, 2.6, 3}, paper),
        box({0, 1.31, 0}, {0.4, 2.62, 3.02}, ribbon),
        box({0, 1.31, 0}, {3.02, 2.62, 0.4}, ribbon),
        ring({-0.4, 3.0, 0}, 0.15, 0.5, ribbon, false, {90, 0, 25}),
        ring({0.4, 3.0, 0}, 0.15, 0.5, ribbon, false, {90, 0, -25}),
        ball({0, 2.72, 0}, 0.2, 0.36, ribbon),
    };
}

// Three tiers, a star of two triangles sharing their centre, and seven glowing ornaments.
PartList christmas_tree(const Cold& c) {
    const glm::vec3 star = hex("ffd600");
    // A triangle's centroid lies a third of its height above its base, not at the middle of its
    // bounds. Moving the upright triangle up by 1/6 and the inverted one down by 1/6 therefore
    // puts both centroids at 10.1. If the triangles' height of 1.0 changes, the shift must become
    // a sixth of the new height.
    PartList p = {
        cyl({0, 0.6, 0}, 0.5, 1.2, 0.5, c.dark),
        cyl({0, 3.0, 0}, 3.0, 3.6, 0.0, hex("1b5e20")),
        cyl({0, 5.3, 0}, 2.4, 3.2, 0.0, hex("2e7d32")),
        cyl({0, 8.1, 0}, 1.7, 3.2, 0.0, hex("388e3c")),
        prism({0, 10.1 + 1.0 / 6, 0}, {1.0, 1.0, 0.2}, star, true),
        prism({0, 10.1 - 1.0 / 6, 0}, {1.0, 1.0, 0.2}, star, true, {0, 0, 180}),
    };
    // Seven ornaments share four colours, so the fifth starts again with the first.
    const glm::vec3 colours[] = {hex("e53935"), hex("1e88e5"), hex("fdd835"), hex("ab47bc")};
    // Spots on the cones' slopes: (height, radius of the cone there, angle from the front).
    const glm::vec3 spots[] = {{1.9, 2.42, 20},  {2.1, 2.25, 150}, {2.0, 2.33, 260}, {4.3, 1.95, 80},
                               {4.4, 1.88, 200}, {4.2, 2.03, 320}, {7.0, 1.43, 0}};
    // The bound is the length of spots. The radii there are worked out by hand from the cones
    // above: the lowest spans 1.2 to 4.8 with base radius 3.0, so at height 1.9 it is 3.0 * 2.9 /
    // 3.6 = 2.42. Resizing a tier means recomputing its spots.
    for (int k = 0; k < 7; ++k) {
        // The extra 0.08 moves the ball's centre just outside the slope; with a radius of 0.32 the
        // ball still sits partly in the cone.
        const float a = glm::radians(spots[k].z), r = spots[k].y + 0.08f;
        // Angle 0 gives x = 0 and a negative z, the front; 90 degrees would give +x.
        p.push_back(ball({r * std::sin(a), spots[k].x, -r * std::cos(a)}, 0.32, 0.64, colours[k % 4], true));
    }
    return p;
}

// Two heaps of snow sunk into the ground, one surface.
PartList snowpile(const Cold& c) {
    // Both balls reach below y = 0, to -1.9 and -0.4, so only rounded tops show, 2.5 and 2.6 high.
    return {
        ball({-0.1, 0.3, 0.1}, 2.5, 4.4, c.snow),
        ball({1.0, 1.1, -0.6}, 1.6, 3.0, c.snow),
    };
}

// A dome half under the ground with courses of blocks and a tunnel to the front.
PartList igloo(const Cold& c) {
    // The courses follow the dome's curve, whose radius is 4.0 and half height 4.1. At height 1.4
    // the dome is 4.0 * sqrt(1 - (1.4 / 4.1)^2) = 3.76 wide from its axis, midway between the
    // ring's 3.66 and 3.86. A new dome size needs new ring radii.
    const glm::vec3 course = hex("dcebf7");
    // The tunnel runs from z = -4.7 to -2.7, well inside the dome, whose front is at -3.3. It is a
    // solid cylinder: the opening is a dark disc reaching 0.03 beyond its front end.
    return {
        ball({0, 0, 0.7}, 4.0, 8.2, c.snow),
        ring({0, 1.4, 0.7}, 3.66, 3.86, course),
        ring({0, 2.7, 0.7}, 2.91, 3.11, course),
        ring({0, 3.6, 0.7}, 1.76, 1.96, course),
        cyl({0, 0.4, -3.7}, 1.4, 2.0, 1.4, c.snow, false, r90x),
        cyl({0, 0.4, -4.71}, 1.0, 0.04, 1.0, hex("263238"), false, r90x),
    };
}

// The bale lies along x. Its centre is at 1.34, the outer radius of the twine, so the twine
// touches the ground and the hay, with radius 1.3, hangs 0.04 above it. The end discs are centred
// on the end faces and stand out by half their thickness, 0.02.
PartList haybale() {
    const glm::vec3 hay = hex("e6c35c"), twine = hex("a1887f");
    return {
        cyl({0, 1.34, 0}, 1.3, 4, 1.3, hay, false, r90z),
        cyl({-2.0, 1.34, 0}, 1.0, 0.04, 1.0, hex("d4a84a"), false, r90z),
        cyl({2.0, 1.34, 0}, 1.0, 0.04, 1.0, hex("d4a84a"), false, r90z),
        ring({-1.0, 1.34, 0}, 1.26, 1.34, twine, false, r90z),
        ring({1.0, 1.34, 0}, 1.26, 1.34, twine, false, r90z),
    };
}

// Four lobes are shifted 0.5 from the middle and reach 1.4, just past the core's radius of 1.3.
// Between them, on the diagonals, the core is the outermost surface, which gives the ribbed look
// in two shades.
PartList pumpkin() {
    const glm::vec3 orange = hex("fb8c00"), lobe = hex("f57c00");
    return {
        ball({0, 1.2, 0}, 1.3, 2.4, orange),
        ball({-0.5, 1.2, 0}, 0.9, 2.2, lobe),
        ball({0.5, 1.2, 0}, 0.9, 2.2, lobe),
        ball({0, 1.2, -0.5}, 0.9, 2.2, lobe),
        ball({0, 1.2, 0.5}, 0.9, 2.2, lobe),
        cyl({0, 2.4, 0}, 0.18, 0.6, 0.12, hex("558b2f")),
        ball({0.35, 2.4, 0}, 0.35, 0.12, hex("7cb342")),
    };
}

// The post runs from the ground to 6.0, inside the head, and the clothes hang around it. The
// crossbar reaches x = 2.0 on both sides, exactly as far as the straw hands that cover its ends.
// The hat's brim starts at 6.3, the top of the head.
PartList scarecrow(const Cold& c) {
    const glm::vec3 shirt = hex("c62828"), straw = hex("e6c35c"), sack = hex("e0c9a6");
    return {
        cyl({0, 3.0, 0}, 0.15, 6.0, 0.15, c.dark),
        cyl({0, 4.6, 0}, 0.12, 4.0, 0.12, c.dark, false, r90z),
        box({0, 4.0, 0}, {1.6, 2.2, 0.8}, shirt),
        box({0, 4.6, 0}, {3.4, 0.6, 0.6}, lighten(shirt, 0.1f)),
        box({0, 2.2, 0}, {1.4, 1.6, 0.7}, hex("3949ab")),
        ball({-1.75, 4.6, 0}, 0.25, 0.5, straw),
        ball({1.75, 4.6, 0}, 0.25, 0.5, straw),
        ball({0, 5.7, 0}, 0.6, 1.2, sack),
        ball({-0.22, 5.85, -0.52}, 0.08, 0.16, c.black),
        ball({0.22, 5.85, -0.52}, 0.08, 0.16, c.black),
        cyl({0, 6.35, 0}, 0.68, 0.1, 0.68, straw),
        cyl({0, 6.7, 0}, 0.5, 0.6, 0.42, straw),
    };
}

// Big wheels at the back under the cab, small ones under the bonnet at the front.
PartList tractor(const Cold& c) {
    const glm::vec3 red = hex("c62828"), glass = hex("263238"), hub = hex("fdd835");
    // The panes are centred just off the cab's faces so that they show: the cab's front is at z =
    // 0.7 and the windscreen reaches 0.655. The exhaust starts at 3.1, the bonnet's top.
    PartList p = {
        box({0, 2.2, -1.6}, {2.4, 1.8, 4.4}, red),      box({0, 2.1, 2.0}, {2.6, 1.8, 3.0}, red),
        box({0, 4.2, 2.0}, {3.0, 2.4, 2.6}, red),       box({0, 5.5, 2.0}, {3.4, 0.2, 3.0}, c.white),
        box({0, 4.3, 0.68}, {2.6, 1.8, 0.05}, glass),   box({-1.52, 4.3, 2.0}, {0.05, 1.6, 2.0}, glass),
        box({1.52, 4.3, 2.0}, {0.05, 1.6, 2.0}, glass), box({0, 2.2, -3.83}, {2.2, 1.2, 0.05}, glass),
        cyl({0.8, 3.9, -2.8}, 0.15, 1.6, 0.15, c.grey),
    };
    for (float x : {-1.0f, 1.0f}) {
        // The sign of x mirrors the wheel offsets, which differ between back and front.
        const float s = x > 0 ? 1.0f : -1.0f;
        // The axle height equals the wheel radius, 1.8 here and 1.0 at the front, so all four
        // wheels touch the ground. Change the two together.
        p.push_back(cyl({2.1f * s, 1.8, 2.2}, 1.8, 1.0, 1.8, c.black, false, r90z));
        // A hub is 0.05 longer than its wheel and so shows by 0.025 on both faces.
        p.push_back(cyl({2.1f * s, 1.8, 2.2}, 0.7, 1.05, 0.7, hub, false, r90z));
        p.push_back(cyl({1.55f * s, 1.0, -2.9}, 1.0, 0.7, 1.0, c.black, false, r90z));
        p.push_back(cyl({1.55f * s, 1.0, -2.9}, 0.4, 0.75, 0.4, hub, false, r90z));
    }
    return p;
}

// The shaft is a solid cylinder, so the water is a thin disc laid on its top at 2.2 and framed by
// the rim. The roof's ridge is turned by 90 degrees to run along x, over both posts. The rope ends
// at 2.8, inside the bucket, whose top is at 2.9.
PartList well(const Cold& c) {
    return {
        cyl({0, 1.1, 0}, 2.2, 2.2, 2.2, c.grey),
        ring({0, 2.2, 0}, 1.8, 2.25, hex("bdbdbd")),
        cyl({0, 2.21, 0}, 1.8, 0.02, 1.8, hex("1a3a5c")),
        box({-1.9, 3.6, 0}, {0.3, 3.2, 0.3}, c.wood),
        box({1.9, 3.6, 0}, {0.3, 3.2, 0.3}, c.wood),
        prism({0, 5.7, 0}, {3.0, 1.0, 4.4}, hex("c62828"), false, {0, 90, 0}),
        cyl({0, 4.2, 0}, 0.12, 3.6, 0.12, c.dark, false, r90z),
        cyl({0, 3.5, 0}, 0.04, 1.4, 0.04, hex("d7ccc8")),
        cyl({0, 2.65, 0}, 0.35, 0.5, 0.42, c.dark),
    };
}

// The beak is a cone turned by -90 degrees about x, with its base at z = -0.8 inside the head and
// its tip at -1.1. The legs end at 0.5, a little inside the body, which starts at 0.4.
PartList chicken(const Cold& c) {
    const glm::vec3 comb = hex("e53935"), beak = hex("ff9800");
    return {
        ball({0, 1.1, 0.2}, 0.75, 1.4, c.white),
        ball({0, 1.5, 0.6}, 0.4, 0.8, c.white),
        ball({0, 1.85, -0.5}, 0.4, 0.8, c.white),
        box({0, 2.2, -0.5}, {0.1, 0.3, 0.4}, comb),
        ball({0, 1.6, -0.82}, 0.08, 0.2, comb),
        cyl({0, 1.8, -0.95}, 0.12, 0.3, 0.0, beak, false, {-90, 0, 0}),
        ball({-0.25, 1.95, -0.78}, 0.05, 0.1, c.black),
        ball({0.25, 1.95, -0.78}, 0.05, 0.1, c.black),
        cyl({-0.3, 0.25, 0.2}, 0.06, 0.5, 0.06, beak),
        cyl({0.3, 0.25, 0.2}, 0.06, 0.5, 0.06, beak),
    };
}

// The body widens from 0.8 at the bottom to 1.0 at the top. It is solid, so the water is a disc on
// top of it, from 1.6 to 1.62, and the darker rim covers the edge.
PartList bucket() {
    const glm::vec3 metal = hex("90a4ae");
    return {
        cyl({0, 0.8, 0}, 0.8, 1.6, 1.0, metal),
        ring({0, 1.6, 0}, 0.92, 1.04, darken(metal, 0.2f)),
        cyl({0, 1.61, 0}, 0.9, 0.02, 0.9, hex("4fc3f7")),
        ring({0, 1.6, 0}, 0.9, 1.0, darken(metal, 0.3f), false, {20, 0, 0}),
    };
}

// Black patches stand a little proud of the white body on both sides.
PartList cow(const Cold& c) {
    const glm::vec3 pink = hex("f8bbd0"), horn = hex("fff8e1");
    // The side patches are single boxes through the whole body, 2.45 wide against 2.4, so one box
    // shows by 0.025 on both flanks.
    PartList p = {
        box({0, 2.4, 0.4}, {2.4, 2.0, 4.0}, c.white),    box({0, 3.3, -2.0}, {1.2, 1.2, 1.4}, c.white),
        box({0, 3.0, -2.75}, {1.1, 0.6, 0.5}, pink),     cyl({-0.5, 4.05, -2.1}, 0.1, 0.5, 0.03, horn),
        cyl({0.5, 4.05, -2.1}, 0.1, 0.5, 0.03, horn),    box({-0.8, 3.8, -1.9}, {0.5, 0.2, 0.3}, c.white),
        box({0.8, 3.8, -1.9}, {0.5, 0.2, 0.3}, c.white), ball({-0.3, 3.55, -2.71}, 0.08, 0.16, c.black),
        ball({0.3, 3.55, -2.71}, 0.08, 0.16, c.black),   box({0, 2.8, 0.0}, {2.45, 0.9, 1.2}, c.black),
        box({0, 2.1, 1.6}, {2.45, 0.8, 0.9}, c.black),   box({0, 3.41, 1.0}, {1.0, 0.05, 1.1}, c.black),
        cyl({0, 2.6, 2.45}, 0.06, 1.4, 0.06, c.black),   ball({0, 1.35, 1.5}, 0.4, 0.5, pink),
    };
    // The legs stand 1.6 before and behind z = 0.4, the body's own centre, not the origin. They
    // reach 1.5 and end inside the body, whose underside is at 1.4.
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.2f, 2.0f}) p.push_back(box({x, 0.75, z}, {0.5, 1.5, 0.5}, c.white));
    return p;
}

// A desk sloping toward the user with four lit buttons under an upright screen.
PartList console() {
    const glm::vec3 body = hex("546e7a"), frame = hex("263238");
    PartList p = {
        box({0, 1.4, 0.3}, {5, 2.8, 2.0}, body),
        box({0, 3.0, -0.5}, {5, 0.3, 1.6}, lighten(body, 0.15f), false, {-25, 0, 0}),
        box({0, 3.7, 1.1}, {4.0, 1.4, 0.2}, frame),
        box({0, 3.7, 0.98}, {3.6, 1.1, 0.05}, hex("00e5ff"), true),
    };
    // The buttons must share the desk's -25 degree tilt. Their centre lies 0.25 from the desk's
    // centre along its normal, half the desk's thickness plus half a button's: 3.0 + 0.25 * cos 25
    // = 3.227 and -0.5 - 0.25 * sin 25 = -0.606.
    const char* buttons[] = {"ff1744", "76ff03", "ffea00", "2979ff"};
    for (int k = 0; k < 4; ++k)
        p.push_back(box({-1.8f + 1.2f * static_cast<float>(k), 3.227, -0.606}, {0.5, 0.2, 0.4},
                        hex(buttons[k]), true, {-25, 0, 0}));
    return p;
}

PartList rocket(const Cold& c) {
    const glm::vec3 red = hex("e53935");
    // Nozzle, hull and nose stack without gaps at 0.8 and 6.4. The red band is 0.02 wider than the
    // hull so that it shows.
    PartList p = {
        cyl({0, 0.4, 0}, 0.6, 0.8, 0.8, hex("455a64")),
        cyl({0, 3.6, 0}, 1.0, 5.6, 1.0, c.white),
        cyl({0, 7.7, 0}, 1.0, 2.6, 0.0, red),
        cyl({0, 6.0, 0}, 1.02, 0.4, 1.02, red),
        ring({0, 5.0, -1.0}, 0.4, 0.55, c.grey, false, r90x),
        cyl({0, 5.0, -0.98}, 0.42, 0.1, 0.42, hex("80deea"), true, r90x),
    };
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // A turn by yaw about y carries +x to (cos, 0, -sin), hence the minus sign on z below. It
        // keeps the fin's position in step with its rotation, so the fin points straight out.
        const float a = glm::radians(yaw);
        // A fin is 0.9 wide and centred 1.15 from the axis, so it spans 0.7 to 1.6 and its inner
        // part is buried in the hull of radius 1.0.
        p.push_back(prism({1.15f * std::cos(a), 1.9, -1.15f * std::sin(a)}, {0.9, 2.4, 0.15}, red, false,
                          {0, yaw, 0}));
    }
    return p;
}

// The parts overlap going up: the body ends at 4.0 in the middle of the flattened dome, whose top
// at 4.5 lies above the valve's start at 4.45. The white label is a band 0.02 wider than the body.
PartList oxygen_tank(const Cold& c) {
    const glm::vec3 green = hex("43a047");
    return {
        cyl({0, 0.1, 0}, 0.9, 0.2, 0.9, c.grey),  cyl({0, 2.1, 0}, 0.8, 3.8, 0.8, green),
        ball({0, 4.0, 0}, 0.8, 1.0, green),       cyl({0, 2.8, 0}, 0.82, 0.8, 0.82, c.white),
        cyl({0, 4.65, 0}, 0.2, 0.4, 0.2, c.grey), ring({0, 4.9, 0}, 0.12, 0.32, c.black),
    };
}

// The dish tilts up toward the front; its feed arm carries the red light at the tip.
PartList satellite_dish(const Cold& c) {
    const float tilt = -30.0f, a = glm::radians(tilt);
    // axis is the up direction after the tilt, (0, 0.87, -0.5), so parts placed along it follow
    // the dish when tilt changes. The rim lies at 0.5, half the dish's depth. The arm, 1.5 long
    // and centred at 1.25, runs from there to 2.0, where the light sits.
    const glm::vec3 axis(0, std::cos(a), std::sin(a)), centre(0, 4.2, 0);
    return {
        cyl({0, 0.3, 0}, 1.1, 0.6, 1.0, c.grey),
        cyl({0, 2.25, 0}, 0.25, 3.3, 0.25, c.grey),
        cyl(centre, 0.4, 1.0, 2.5, c.white, false, {tilt, 0, 0}),
        ring(centre + 0.5f * axis, 2.3, 2.5, c.grey, false, {tilt, 0, 0}),
        ball(centre + 0.5f * axis, 0.35, 0.3, c.grey, false, {tilt, 0, 0}),
        cyl(centre + 1.25f * axis, 0.06, 1.5, 0.06, c.grey, false, {tilt, 0, 0}),
        ball(centre + 2.0f * axis, 0.18, 0.36, hex("ff1744"), true),
    };
}

// Three stalks leaning out from a crater, each holding a glowing bulb; the shortest leans to the front.
PartList alien_plant() {
    const glm::vec3 stalk = hex("00bfa5");
    PartList p = {
        cyl({0, 0.4, 0}, 1.5, 0.8, 1.3, hex("4a148c")),
        ball({0, 0.8, 0}, 1.25, 1.0, hex("aeea00")),
    };
    const char* bulbs[] = {"18ffff", "ff4081", "c6ff00"};
    const float lengths[] = {2.8f, 4.4f, 3.6f};
    const float lean = glm::radians(12.0f);
    // Both arrays above need one entry per stalk.
    for (int k = 0; k < 3; ++k) {
        // The added 90 degrees makes the first stalk, the shortest, point to -z; the others follow
        // at 210 and 330.
        const float yaw = 120.0f * static_cast<float>(k) + 90.0f, a = glm::radians(yaw);
        const glm::vec3 out(std::cos(a), 0, -std::sin(a));
        // dir has length 1, because out is horizontal and of unit length, so multiplying by a
        // stalk's length gives its tip.
        const glm::vec3 dir = std::sin(lean) * out + glm::vec3(0, std::cos(lean), 0);
        const glm::vec3 base(0, 0.8, 0);
        // The stalk's centre is half its length from the base. The fixed -12 must match lean
        // above, or the bulb leaves the tip: the first bulb is at height 0.8 + 2.8 * cos 12 =
        // 3.54.
        p.push_back(cyl(base + 0.5f * lengths[k] * dir, 0.18, lengths[k], 0.1, stalk, false, {0, yaw, -12}));
        p.push_back(ball(base + lengths[k] * dir, 0.5, 0.9, hex(bulbs[k]), true));
    }
    return p;
}

// The visor is a smaller ball pushed 0.35 forward, so it reaches z = -1.05 and shows 0.1 in front
// of the helmet. The backpack begins at 0.7, the back face of the torso.
PartList spacesuit(const Cold& c) {
    const glm::vec3 suit = c.white;
    return {
        box({0, 3.4, 0}, {2.2, 2.4, 1.4}, suit),
        ball({0, 5.25, 0}, 0.95, 1.9, suit),
        ball({0, 5.3, -0.35}, 0.7, 1.1, hex("ffb300"), true),
        box({-1.45, 3.3, 0}, {0.6, 2.2, 0.7}, suit),
        box({1.45, 3.3, 0}, {0.6, 2.2, 0.7}, suit),
        ball({-1.45, 2.0, 0}, 0.35, 0.7, c.grey),
        ball({1.45, 2.0, 0}, 0.35, 0.7, c.grey),
        box({-0.5, 1.1, 0}, {0.8, 2.2, 0.9}, suit),
        box({0.5, 1.1, 0}, {0.8, 2.2, 0.9}, suit),
        box({-0.5, 0.25, -0.1}, {0.9, 0.5, 1.1}, c.grey),
        box({0.5, 0.25, -0.1}, {0.9, 0.5, 1.1}, c.grey),
        box({0, 3.5, 0.9}, {1.8, 2.2, 0.4}, c.grey),
        box({0, 3.8, -0.73}, {0.8, 0.5, 0.08}, hex("1e88e5")),
    };
}

// A capsule bed: a long lid over a base, a window over the head end and a light strip around the lid
// behind it.
PartList sleep_pod() {
    return {
        box({0, 0.7, 0}, {3.4, 1.4, 7.4}, hex("78909c")),
        ball({0, 1.6, 0}, 1.6, 7.2, hex("eceff1"), false, r90x),
        ball({0, 1.62, -1.4}, 1.62, 3.6, hex("4fc3f7"), false, r90x),
        ring({0, 1.6, 1.8}, 1.32, 1.52, hex("00e5ff"), true, r90x),
    };
}

}  // namespace

PartList _parts_cold_farm_space(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white) {
    // The values fill Cold's fields by position, so reordering the fields would silently swap
    // colours.
    const Cold c{wood, dark, white, hex("e53935"), hex("1f1f1f"), hex("9e9e9e"), hex("f7fbff")};
    switch (t) {
        case PINE:
            return pine(c);
        case SNOWMAN:
            return snowman(c);
        case SLED:
            return sled(c);
        case GIFT:
            return gift();
        case XMAS_TREE:
            return christmas_tree(c);
        case SNOWPILE:
            return snowpile(c);
        case IGLOO:
            return igloo(c);
        case HAYBALE:
            return haybale();
        case PUMPKIN:
            return pumpkin();
        case SCARECROW:
            return scarecrow(c);
        case TRACTOR:
            return tractor(c);
        case WELL:
            return well(c);
        case CHICKEN:
            return chicken(c);
        case BUCKET:
            return bucket();
        case COW:
            return cow(c);
        case CONSOLE:
            return console();
        case ROCKET:
            return rocket(c);
        case OXYGEN:
            return oxygen_tank(c);
        case SATELLITE:
            return satellite_dish(c);
        case ALIEN_PLANT:
            return alien_plant();
        case SPACESUIT:
            return spacesuit(c);
        case POD:
            return sleep_pod();
        default:
            // A number with no case here yields a magenta cube standing on the ground, so the
            // result is never an empty list.
            return {box({0, 1, 0}, {2, 2, 2}, hex("ff00ff"))};
    }
}

}  // namespace game::props
