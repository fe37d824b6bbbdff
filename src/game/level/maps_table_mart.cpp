/*
 * Lays out the mart map as constant data: a four-room building surrounded by a yard with a loop of
 * nine points. The first call constructs it and later calls return the same object. People enter
 * from the yard into a front hall, which leads through two openings to the sales floor, and the
 * back rooms open off that floor and also have exits of their own. Room and yard indices in the
 * doors connect these parts, so list order carries meaning.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Rooms are not listed in walking order: the front hall is room 2 and the sales floor is room 0,
// so the main entrance at {-12, -36} joins room(2) to yard(1). Rooms 1 and 3 share the wall at z
// 8, which has no opening, so going from one to the other means crossing the sales floor or the
// yard. The wall line at x 26 is split at z -20: the first part is closed, and the second has
// openings at z -6 and 24.
const MapDef& map_mart() {
    // The tall shelves stand in columns about 8 units apart, at z 14 and 27, leaving aisles
    // between them. The explicit point of room 0, (-12, 6), lies in line with the aisle between
    // the columns at x -16 and -8 and in front of both, and the hider spawn repeats it. Change the
    // two together, and recheck them when shelves move. The three decos mark the parking strip
    // under the cars and the floor just inside two outer doors; for instance, x 43 to 49 lies
    // behind the door at x 50.
    static const MapDef def{
        .name = "마트",
        .sky = std::nullopt,
        .bounds = {-70, -56, 140, 112},
        .building = {-50, -36, 100, 72},
        .ground = "8a9a8a",
        .wall = "f5f5f5",
        .trim = "1e88e5",
        .fence = "616161",
        .wall_h = 13,
        .rooms =
            {
                {"매장", {-50, -20, 76, 56}, "fafafa", glm::vec2{-12, 6}},
                {"창고", {26, -36, 24, 44}, "a1887f", std::nullopt},
                {"입구", {-50, -36, 76, 16}, "bbdefb", std::nullopt},
                {"직원실", {26, 8, 24, 28}, "c5e1a5", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -36, -50, 50, {-12}},
                {Axis::z, 36, -50, 50, {38}},
                {Axis::x, -50, -36, 36, {}},
                {Axis::x, 50, -36, 36, {-20}},
                {Axis::z, -20, -50, 26, {-34, 10}},
                {Axis::x, 26, -36, -20, {}},
                {Axis::x, 26, -20, 36, {-6, 24}},
                {Axis::z, 8, 26, 50, {}},
            },
        .doors =
            {
                {{-12, -36}, room(2), yard(1)},
                {{50, -20}, room(1), yard(3)},
                {{38, 36}, room(3), yard(5)},
                {{-34, -20}, room(2), room(0)},
                {{10, -20}, room(2), room(0)},
                {{26, -6}, room(0), room(1)},
                {{26, 24}, room(0), room(3)},
            },
        .yard = {{-60, -46},
                 {-12, -46},
                 {60, -46},
                 {60, -20},
                 {60, 46},
                 {38, 46},
                 {-20, 46},
                 {-60, 46},
                 {-60, 0}},
        .yard_ring = true,
        .furniture =
            {
                // 매장
                {STORE_SHELF, -48.1f, 14, -90},
                {STORE_SHELF, -48.1f, 27, -90},
                {STORE_SHELF, -40, 14, 90},
                {STORE_SHELF, -40, 27, 90},
                {STORE_SHELF, -32, 14, 90},
                {STORE_SHELF, -32, 27, 90},
                {STORE_SHELF, -24, 14, 90},
                {STORE_SHELF, -24, 27, 90},
                {STORE_SHELF, -16, 14, 90},
                {STORE_SHELF, -16, 27, 90},
                {STORE_SHELF, -8, 14, 90},
                {STORE_SHELF, -8, 27, 90},
                {STORE_SHELF, -19, -12, 0},
                {STORE_SHELF, -5, -12, 0},
                {STORE_SHELF, -2, 34.1f, 0},
                {STORE_SHELF, 7, 34.1f, 0},
                {STORE_SHELF, 16, 34.1f, 0},
                {FRIDGE, 23.1f, 33.4f, 0},
                {MILK, 22.2f, 29.6f, 0},
                {CRATE, 17, 7, 0},
                {CRATE, 21, 7, 0},
                {MELON, 19, -14, 0},
                {MELON, 22, -14, 0},
                {MELON, 20.5f, -17, 0},
                {CART, -2, 24, 30},
                // 창고
                {BIG_BOX, 29.2f, -32.9f, 0},
                {BIG_BOX, 34.5f, -32.9f, 0},
                {BIG_BOX, 29.2f, -27.6f, 0},
                {BOX, 29, -23.4f, 0},
                {BOX, 32.2f, -23.4f, 0},
                {BARREL, 46.5f, -32.6f, 0},
                {BARREL, 42.9f, -32.6f, 0},
                {BARREL, 46.5f, -29, 0},
                {SHELF, 33, 6.3f, 0},
                {SHELF, 42, 6.3f, 0},
                {CRATE, 47.5f, 1.5f, 0},
                {CRATE, 47.5f, -2.3f, 0},
                {BIG_BOX, 29.3f, 1, 0},
                // 입구
                {COUNTER, -40, -31.5f, 180},
                {COUNTER, -27, -31.5f, 180},
                {COUNTER, 6, -31.5f, 180},
                {COUNTER, 20, -31.5f, 180},
                {CART, -20, -32.8f, 0},
                {CART, -4.5f, -32.8f, 0},
                {PLANT, -47.5f, -23, 0},
                {VENDING, -47, -32.6f, -90},
                // 직원실
                {TABLE, 45, 32, 0},
                {CHAIR, 43, 27.4f, 0},
                {CHAIR, 47, 27.4f, 0},
                {PLANT, 31.5f, 33.5f, 0},
                {SOFA, 47.4f, 16, 90},
                {LOCKER, 30, 9.9f, 180},
                {LOCKER, 33.2f, 9.9f, 180},
                {TV, 28, 17, -90},
                {CLOCK, 27.6f, 33, -90},
                // yard
                {CAR, -40, -51.5f, 90},
                {CAR, -26, -51.5f, 90},
                {CAR, 24, -51.5f, -90},
                {HYDRANT, -54, -38.5f, 0},
                {TREE, 65, 10, 0},
                {TREE, -65, 25, 0},
                {BUSH, 10, 51.5f, 0},
                {BUSH, -44, 51.5f, 0},
                {STREETLAMP, 6, -40, 0},
                {TRASH, -18, -39.5f, 0},
            },
        .solids = {},
        .decos =
            {
                {{-4, 0.02f, -49}, {96, 0.04f, 12}, "5f6b6d"},
                {{-12, 0.08f, -33}, {8, 0.04f, 5}, "1e88e5"},
                {{46, 0.08f, -20}, {6, 0.04f, 8}, "fbc02d"},
            },
        .scatter_in = {BOX, CRATE, MELON, MILK, CART, PLANT, TRASH, BIG_BOX, BARREL, CONE, BALL},
        .scatter_out = {CONE, CART, BUSH, BARREL, BOX, HYDRANT, TRASH},
        .scatter_in_n = 4,
        .scatter_out_n = 10,
        .room_n = {{"직원실", 1}},
        .hider_spawn = {-12, 6},
        .seeker_spawn = {-62, -49},
    };
    // The seeker spawn at {-62, -49} is outside the building, near yard point 0, so the seeker
    // starts in the yard and reaches the rooms through one of the three outer doors. The returned
    // reference is to const data, so per-match changes have to be kept elsewhere.
    return def;
}

}  // namespace game::maps
