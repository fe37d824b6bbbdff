/*
 * Defines the house map, a walled building in the middle of a fenced garden, as a constant object
 * built on first request. Five rooms fill the building exactly, and a ring of ten yard points runs
 * round the outside. Doors join two rooms or a room and a yard point, using indices into those two
 * lists, which makes the order of both lists part of the layout. Unlike the rooms, the yard has no
 * rectangle of its own: it is the space between building and bounds.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Each of the eleven wall openings has one door at the same spot, so the two lists must be edited
// together. For example, {Axis::z, 0, -48, 48, {-32, -8, 8, 32}} gives the doors at z 0 with those
// four x values. Room 3 is the hub: it has doors to all four other rooms and to the yard, so
// blocking it lengthens many routes.
const MapDef& map_home() {
    // The garden is 18 units deep on every side, and the yard points run down its middle, 9 units
    // from the walls. Points used by doors lie straight out from them: the door at {-24, -36} uses
    // yard(1), which is {-24, -45}. Points are listed in order round the house, so the last one,
    // {-57, 0}, lies on the same side as the first, and yard_ring is true. Inserting a point
    // shifts the later indices, and the yard() numbers in the doors must follow.
    static const MapDef def{
        .name = "집",
        .sky = std::nullopt,
        .bounds = {-66, -54, 132, 108},
        .building = {-48, -36, 96, 72},
        .ground = "6abf4b",
        .wall = "efe3c8",
        .trim = "a1887f",
        .fence = "8d6e63",
        .wall_h = 12,
        .rooms =
            {
                {"거실", {-48, -36, 48, 36}, "b58a5a", std::nullopt},
                {"부엌", {0, -36, 48, 36}, "9fb3c8", std::nullopt},
                {"침실", {-48, 0, 32, 36}, "a37fbf", std::nullopt},
                {"아이방", {-16, 0, 32, 36}, "7fbf83", std::nullopt},
                {"욕실", {16, 0, 32, 36}, "7fb8d6", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -36, -48, 48, {-24}},
                {Axis::z, 36, -48, 48, {0}},
                {Axis::x, -48, -36, 36, {}},
                {Axis::x, 48, -36, 36, {-18, 18}},
                {Axis::z, 0, -48, 48, {-32, -8, 8, 32}},
                {Axis::x, 0, -36, 0, {-18}},
                {Axis::x, -16, 0, 36, {18}},
                {Axis::x, 16, 0, 36, {18}},
            },
        .doors =
            {
                {{-24, -36}, room(0), yard(1)},
                {{0, 36}, room(3), yard(7)},
                {{48, -18}, room(1), yard(4)},
                {{48, 18}, room(4), yard(5)},
                {{-32, 0}, room(0), room(2)},
                {{-8, 0}, room(0), room(3)},
                {{8, 0}, room(1), room(3)},
                {{32, 0}, room(1), room(4)},
                {{0, -18}, room(0), room(1)},
                {{-16, 18}, room(2), room(3)},
                {{16, 18}, room(3), room(4)},
            },
        .yard = {{-57, -45},
                 {-24, -45},
                 {24, -45},
                 {57, -45},
                 {57, -18},
                 {57, 18},
                 {57, 45},
                 {0, 45},
                 {-57, 45},
                 {-57, 0}},
        .yard_ring = true,
        .furniture =
            {
                // 거실
                {SOFA, -43, -18, 90},
                {TV, -33, -18, -90},
                {SHELF, -38, -34.6f, 180},
                {LAMP, -45.5f, -33, 0},
                {PLANT, -45, -3.5f, 0},
                {TABLE, -13, -28, 0},
                {CHAIR, -13, -32.6f, 180},
                {CHAIR, -13, -23.4f, 0},
                {CHAIR, -18.8f, -28, 90},
                {CLOCK, -1.6f, -6, 90},
                // 부엌
                {FRIDGE, 45, -32, 90},
                {TABLE, 24, -27, 0},
                {CHAIR, 21, -31.6f, 180},
                {CHAIR, 27, -31.6f, 180},
                {CHAIR, 21, -22.4f, 0},
                {CHAIR, 27, -22.4f, 0},
                {TRASH, 3, -33, 0},
                {WASHER, 44.5f, -5, 90},
                {PLANT, 3.5f, -4, 0},
                {MELON, 9, -33, 0},
                // 침실
                {BED, -40, 29, 180},
                {LAMP, -46, 34, 0},
                {SHELF, -25, 34.6f, 0},
                {BIG_BOX, -44, 6, 0},
                {PLANT, -20, 33, 0},
                {CLOCK, -46.6f, 26, -90},
                // 아이방
                {BED, 11.5f, 29, 180},
                {TEDDY, -12, 32.5f, 180},
                {BLOCK, -7, 31, 20},
                {BLOCK, -4.5f, 33, -10},
                {BALL, -12, 6, 0},
                {TEDDY, 13, 4, 200},
                {PIANO, -14.3f, 26, -90},
                // 욕실
                {BATH, 42, 29, 0},
                {TOILET, 21, 33, 0},
                {TRASH, 24.5f, 33.5f, 0},
                {PLANT, 45, 4, 0},
                {WASHER, 30, 33, 0},
                // yard
                {TREE, -60, -48, 0},
                {TREE, 60, -48, 0},
                {TREE, 61, 48, 0},
                {TREE, -61, 20, 0},
                {TREE, 61, 0, 0},
                {TREE, 30, 49, 0},
                {BUSH, -40, -48, 0},
                {BUSH, 40, -48.5f, 0},
                {BUSH, -30, 49, 0},
                {BUSH, 62, 30, 0},
                {BUSH, -62, -20, 0},
                {DOGHOUSE, -40, 47, 180},
                {POSTBOX, -14, -50, 0},
                {CAR, 42, -46, 90},
            },
        .solids = {},
        .decos =
            {
                {{-24, 0.02f, -45}, {8, 0.04f, 18}, "bcaaa4"},
            },
        .scatter_in = {BOX, BALL, PLANT, TRASH, BLOCK, TEDDY, LAMP, BARREL, CHAIR, BIG_BOX, GLOBE, MILK},
        .scatter_out = {BUSH, BUSH, CONE, BARREL, BOX, BALL, BIG_BOX, ROCK, MUSHROOM, BENCH},
        .scatter_in_n = 4,
        .scatter_out_n = 12,
        .room_n = {},
        .hider_spawn = {-24, -18},
        .seeker_spawn = {-57, 45},
    };
    // The hider spawn is the centre of room 0 and the seeker spawn equals yard point 8, so moving
    // either of those calls for checking the spawns as well.
    return def;
}

}  // namespace game::maps
