/*
 * Builds the table entry for a sealed space station, where play stays inside the hull. Seven rooms
 * tile the hull rectangle exactly, and the central corridor, room 3, has a door to each of the
 * others. With no yard points, no outdoor scatter and an all-zero building rectangle, the map is
 * described through its rooms and walls alone. As the doors find rooms by list position, the order
 * of the rooms matters even though it does not follow their place on the map.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// The four hull walls at x = ±54 and z = ±38 have empty gap lists, which is what closes the map.
// The wall at x = 0 is given in two pieces, z from -38 to 4 and from 16 to 38, because one piece
// would cut the corridor in half. Its gaps at z = -17 and z = 27 join rooms 1 and 2 and rooms 4
// and 5, giving a way round that avoids the corridor. Rooms 0 and 6 have one door each and are
// dead ends.
const MapDef& map_station() {
    // Each of the eight gaps has its door: the wall at z = 4 opens at x = -18 and 18, matching the
    // doors {-18, 4} and {18, 4}. The seeker starts in room 6 and can leave it only at {-36, 10},
    // while the hider starts in the middle of the corridor. The first decoration is 72 long like
    // the corridor; the second covers x from 3 to 33 and z from -36 to -28, under three of the
    // plants.
    static const MapDef def{
        .name = "우주 정거장",
        .sky = "space",
        .bounds = {-60, -46, 120, 92},
        .building = {0, 0, 0, 0},
        .ground = "1c232b",
        .wall = "b0bec5",
        .trim = "00bcd4",
        .fence = "37474f",
        .wall_h = 12,
        .rooms =
            {
                {"조종실", {36, -38, 18, 76}, "37474f", std::nullopt},
                {"연구실", {-36, -38, 36, 42}, "cfd8dc", std::nullopt},
                {"식물원", {0, -38, 36, 42}, "4e6b3a", std::nullopt},
                {"중앙 통로", {-36, 4, 72, 12}, "607d8b", std::nullopt},
                {"숙소", {-36, 16, 36, 22}, "5c6bc0", std::nullopt},
                {"식당", {0, 16, 36, 22}, "a1887f", std::nullopt},
                {"화물칸", {-54, -38, 18, 76}, "455a64", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -38, -54, 54, {}},
                {Axis::z, 38, -54, 54, {}},
                {Axis::x, -54, -38, 38, {}},
                {Axis::x, 54, -38, 38, {}},
                {Axis::x, -36, -38, 38, {10}},
                {Axis::x, 36, -38, 38, {10}},
                {Axis::z, 4, -36, 36, {-18, 18}},
                {Axis::z, 16, -36, 36, {-18, 18}},
                {Axis::x, 0, -38, 4, {-17}},
                {Axis::x, 0, 16, 38, {27}},
            },
        .doors =
            {
                {{-36, 10}, room(6), room(3)},
                {{36, 10}, room(0), room(3)},
                {{-18, 4}, room(1), room(3)},
                {{18, 4}, room(2), room(3)},
                {{-18, 16}, room(4), room(3)},
                {{18, 16}, room(5), room(3)},
                {{0, -17}, room(1), room(2)},
                {{0, 27}, room(4), room(5)},
            },
        .yard = {},
        .yard_ring = false,
        .furniture =
            {
                // 조종실
                {CONSOLE, 52.1f, -16, 90},
                {CONSOLE, 52.1f, -8, 90},
                {CONSOLE, 52.1f, 8, 90},
                {CONSOLE, 52.1f, 16, 90},
                {CHAIR, 48, -8, -90},
                {CHAIR, 48, 8, -90},
                {SATELLITE, 44, -30, 0},
                // 연구실
                {DESK, -30, -35, 180},
                {CHAIR, -30, -31.6f, 0},
                {DESK, -8, -35, 180},
                {CHAIR, -8, -31.6f, 0},
                {SHELF, -34.2f, -10, -90},
                {GLOBE, -30, -4, 0},
                {ALIEN_PLANT, -6, -4, 0},
                // 식물원
                {ALIEN_PLANT, 6, -31, 0},
                {ALIEN_PLANT, 12, -33, 30},
                {ALIEN_PLANT, 28, -31, 0},
                {ALIEN_PLANT, 30, -7, 0},
                {ALIEN_PLANT, 8, -5, 0},
                {PLANT, 30, -21, 0},
                {BUCKET, 22, -34, 0},
                // 중앙 통로
                {OXYGEN, -30, 5.6f, 0},
                {OXYGEN, 30, 14.5f, 0},
                {TRASH, -27, 14.2f, 0},
                // 숙소
                {POD, -33.5f, 33.7f, 0},
                {POD, -29.5f, 33.7f, 0},
                {POD, -6, 33.7f, 0},
                {POD, -2.3f, 33.7f, 0},
                {LOCKER, -34.1f, 19.2f, -90},
                {LOCKER, -34.1f, 22.4f, -90},
                {SPACESUIT, -3, 19.2f, 0},
                {TEDDY, -25, 35.5f, 0},
                // 식당
                {TABLE, 28, 23, 0},
                {CHAIR, 25.5f, 18.9f, 180},
                {CHAIR, 30.5f, 18.9f, 180},
                {CHAIR, 25.5f, 27.1f, 0},
                {CHAIR, 30.5f, 27.1f, 0},
                {FRIDGE, 33.2f, 35.2f, 0},
                {VENDING, 4, 35.6f, 0},
                {MILK, 9, 36.3f, 0},
                // 화물칸
                {ROCKET, -45, -30, 0},
                {CRATE, -51, -34.5f, 0},
                {CRATE, -51, -30.7f, 0},
                {BIG_BOX, -40, -34.8f, 0},
                {BIG_BOX, -50.8f, 33.7f, 0},
                {OXYGEN, -52.4f, 20, 0},
                {OXYGEN, -52.4f, 22.2f, 0},
                {SPACESUIT, -38.2f, 30, 90},
                {BOX, -40.5f, 34.5f, 0},
            },
        .solids = {},
        .decos =
            {
                {{0, 0.08f, 10}, {72, 0.04f, 2}, "00bcd4"},
                {{18, 0.08f, -32}, {30, 0.04f, 8}, "5d4037"},
            },
        .scatter_in = {OXYGEN, BOX, CRATE, ALIEN_PLANT, BACKPACK, BALL, TRASH, BIG_BOX, CHAIR, LANTERN},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"중앙 통로", 1}},
        .hider_spawn = {0, 10},
        .seeker_spawn = {-50, -7},
    };
    return def;
}

}  // namespace game::maps
