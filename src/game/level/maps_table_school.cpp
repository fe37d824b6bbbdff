/*
 * Builds the table entry for a school map: one walled block of six rooms around a corridor, with
 * an open yard on all sides. Doors tie the data into a graph, naming rooms and yard points by
 * their position in the lists. Wall gaps and doors are separate lists that describe the same
 * openings, so they have to be edited together. Furniture, floor decoration, scatter lists and
 * spawn points are placed in the same map coordinates.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Rectangles are x, z, width and depth: room 0, {-56, -40, 36, 34}, ends at x = -20, where room 1
// starts, and at z = -6, where the corridor starts. A wall gives its fixed axis, its coordinate
// there, its start and end along the other axis, and its gap centres. {Axis::z, -40, -56, 56,
// {36}} thus runs along x at z = -40 with a gap at x = 36, and the door at {36, -40} joins room(2)
// to yard(2). The nine gaps and nine doors pair up this way, so move both together.
const MapDef& map_school() {
    // room(n) and yard(n) count from zero, so inserting or reordering a room or yard point shifts
    // the doors' meaning; room_n uses the room's name text instead, which must match on a rename.
    // The yard points circle the building in order at x = ±65 or z = ±49, outside its walls at ±56
    // and ±40, and the last one, {-65, 0}, lines up with the first. Classroom chairs stand 3.4
    // further along z than their desks, as -29 and -25.6 show, and the wide aisle around x = -38
    // leads to that room's door.
    static const MapDef def{
        .name = "학교",
        .sky = std::nullopt,
        .bounds = {-74, -58, 148, 116},
        .building = {-56, -40, 112, 80},
        .ground = "7cb342",
        .wall = "fff3e0",
        .trim = "8d6e63",
        .fence = "455a64",
        .wall_h = 13,
        .rooms =
            {
                {"1반 교실", {-56, -40, 36, 34}, "d7b98e", std::nullopt},
                {"2반 교실", {-20, -40, 36, 34}, "cfae83", std::nullopt},
                {"음악실", {16, -40, 40, 34}, "b39ddb", std::nullopt},
                {"복도", {-56, -6, 112, 12}, "cfd8dc", std::nullopt},
                {"체육관", {-56, 6, 64, 34}, "e6b980", std::nullopt},
                {"도서관", {8, 6, 48, 34}, "a5c8a0", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -40, -56, 56, {36}},
                {Axis::z, 40, -56, 56, {-24}},
                {Axis::x, -56, -40, 40, {0}},
                {Axis::x, 56, -40, 40, {0}},
                {Axis::z, -6, -56, 56, {-38, -2, 36}},
                {Axis::z, 6, -56, 56, {-24, 32}},
                {Axis::x, -20, -40, -6, {}},
                {Axis::x, 16, -40, -6, {}},
                {Axis::x, 8, 6, 40, {}},
            },
        .doors =
            {
                {{-56, 0}, room(3), yard(8)},
                {{56, 0}, room(3), yard(4)},
                {{-24, 40}, room(4), yard(6)},
                {{36, -40}, room(2), yard(2)},
                {{-38, -6}, room(0), room(3)},
                {{-2, -6}, room(1), room(3)},
                {{36, -6}, room(2), room(3)},
                {{-24, 6}, room(4), room(3)},
                {{32, 6}, room(5), room(3)},
            },
        .yard =
            {{-65, -49}, {-14, -49}, {36, -49}, {65, -49}, {65, 0}, {65, 49}, {-24, 49}, {-65, 49}, {-65, 0}},
        .yard_ring = true,
        .furniture =
            {
                // 1반 교실
                {BOARD, -38, -38.6f, 180},
                {DESK, -38, -33.5f, 180},
                {DESK, -50.5f, -29, 0},
                {DESK, -44.5f, -29, 0},
                {DESK, -31.5f, -29, 0},
                {DESK, -25.5f, -29, 0},
                {DESK, -50.5f, -19.5f, 0},
                {DESK, -44.5f, -19.5f, 0},
                {DESK, -31.5f, -19.5f, 0},
                {DESK, -25.5f, -19.5f, 0},
                {CHAIR, -50.5f, -25.6f, 0},
                {CHAIR, -44.5f, -25.6f, 0},
                {CHAIR, -31.5f, -25.6f, 0},
                {CHAIR, -25.5f, -25.6f, 0},
                {CHAIR, -50.5f, -16.1f, 0},
                {CHAIR, -44.5f, -16.1f, 0},
                {CHAIR, -31.5f, -16.1f, 0},
                {CHAIR, -25.5f, -16.1f, 0},
                // 2반 교실
                {BOARD, -2, -38.6f, 180},
                {DESK, -2, -33.5f, 180},
                {DESK, -14.5f, -29, 0},
                {DESK, -8.5f, -29, 0},
                {DESK, 4.5f, -29, 0},
                {DESK, 10.5f, -29, 0},
                {DESK, -14.5f, -20, 0},
                {DESK, 10.5f, -20, 0},
                {CHAIR, -14.5f, -25.6f, 0},
                {CHAIR, -8.5f, -25.6f, 0},
                {CHAIR, 4.5f, -25.6f, 0},
                {CHAIR, 10.5f, -25.6f, 0},
                {CHAIR, -14.5f, -16.6f, 0},
                {CHAIR, 10.5f, -16.6f, 0},
                {LOCKER, -16, -8, 0},
                {LOCKER, 12, -8, 0},
                // 음악실
                {PIANO, 18.2f, -23, -90},
                {CHAIR, 26, -30, 90},
                {CHAIR, 26, -23, 90},
                {CHAIR, 26, -16, 90},
                {CHAIR, 30.5f, -30, 90},
                {CHAIR, 30.5f, -23, 90},
                {CHAIR, 30.5f, -16, 90},
                {BOARD, 47, -38.6f, 180},
                {SHELF, 54.3f, -29, 90},
                {SHELF, 54.3f, -18, 90},
                {PLANT, 53, -9.5f, 0},
                // 복도
                {LOCKER, -51.2f, -4.1f, 180},
                {LOCKER, -48, -4.1f, 180},
                {LOCKER, -44.8f, -4.1f, 180},
                {LOCKER, 44.8f, -4.1f, 180},
                {LOCKER, 48, -4.1f, 180},
                {LOCKER, 51.2f, -4.1f, 180},
                {VENDING, -47, 3.7f, 0},
                {VENDING, 47, 3.7f, 0},
                {TRASH, 52, 4, 0},
                // 체육관
                {VAULT, -42, 16, 90},
                {VAULT, -42, 30, 90},
                {BENCH, -54.1f, 23, -90},
                {BENCH, 6.1f, 23, 90},
                {CONE, -8, 14, 0},
                {CONE, -8, 21, 0},
                {CONE, -8, 28, 0},
                {BIG_BOX, -52, 36.5f, 0},
                {BIG_BOX, 4, 36.5f, 0},
                // 도서관
                {SHELF, 14, 38.3f, 0},
                {SHELF, 21.2f, 38.3f, 0},
                {SHELF, 42.8f, 38.3f, 0},
                {SHELF, 50, 38.3f, 0},
                {SHELF, 48, 16, 90},
                {SHELF, 48, 28, 90},
                {TABLE, 18, 22, 0},
                {CHAIR, 15, 17.3f, 180},
                {CHAIR, 21, 26.7f, 0},
                {GLOBE, 11, 9, 0},
                // yard
                {TREE, 69.5f, -25, 0},
                {TREE, -69.5f, 25, 0},
                {TREE, 20, 53.5f, 0},
                {BUSH, -45, -54, 0},
                {STREETLAMP, -44, 44.5f, 0},
            },
        .solids = {},
        .decos =
            {
                {{-24, 0.08f, 23}, {6, 0.04f, 6}, "fff3e0", true},
                {{32, 0.08f, 24}, {14, 0.04f, 10}, "5c6bc0"},
            },
        .scatter_in = {BOX, BALL, PLANT, TRASH, CHAIR, GLOBE, BLOCK, DESK, CONE, TEDDY},
        .scatter_out = {BUSH, CONE, BALL, ROCK, MUSHROOM, TRASH, BOX, BENCH},
        .scatter_in_n = 3,
        .scatter_out_n = 12,
        .room_n = {{"복도", 1}},
        .hider_spawn = {-8, 0},
        .seeker_spawn = {-65, -49},
    };
    // The static local is built on the first call, and C++ guards that step against concurrent
    // callers. Later calls return the same object, so the reference stays valid until statics are
    // destroyed at program exit.
    return def;
}

}  // namespace game::maps
