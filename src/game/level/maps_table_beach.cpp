/*
 * Describes the beach map as one block of constant data and hands out a reference to it. The map
 * is open ground cut into four floor areas, with two walled huts standing inside the strip at the
 * high-z end, so the building rectangle has zero size and the yard list is empty. The parts are
 * tied together by position: door sides name rooms by their index in the room list, and a wall
 * opening and its door have to share coordinates. Coordinates are centred on x 0.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Rectangles are x, z, width, depth, so the bounds {-70, -40, 140, 96} run from x -70 to 70 and
// from z -40 to 56. Rooms 2 to 5 tile that area exactly, and rooms 0 and 1, the huts, lie inside
// room 5. Inserting or reordering a room shifts the indices, and the compiler will still accept
// doors that now join the wrong rooms.
const MapDef& map_beach() {
    // An Axis::x wall stays at one x and spans z; an Axis::z wall does the reverse. {Axis::x, -26,
    // 32, 50, {46}} is therefore a wall at x -26 with an opening at z 46, matching the door at
    // {-26, 46}. The five doors that join rooms 2 to 5 stand on borders without walls. The first
    // deco is centred at z -75 with depth 70, so it ends at z -40, exactly on the bounds.
    static const MapDef def{
        .name = "해변",
        .sky = "beach",
        .bounds = {-70, -40, 140, 96},
        .building = {0, 0, 0, 0},
        .ground = "e3c98a",
        .wall = "4fc3f7",
        .trim = "ffffff",
        .fence = "e0c9a6",
        .wall_h = 9,
        .rooms =
            {
                {"해변 가게", {-50, 32, 24, 18}, "d7a86e", std::nullopt},
                {"탈의실", {28, 32, 22, 18}, "b2ebf2", std::nullopt},
                {"서쪽 모래사장", {-70, -40, 70, 32}, "f2dca0", std::nullopt},
                {"동쪽 모래사장", {0, -40, 70, 32}, "efd595", std::nullopt},
                {"파라솔 거리", {-70, -8, 140, 34}, "f5e3b3", std::nullopt},
                {"산책로", {-70, 26, 140, 30}, "d7ccc8", std::nullopt},
            },
        .walls =
            {
                {Axis::z, 32, -50, -26, {}},
                {Axis::z, 50, -50, -26, {}},
                {Axis::x, -50, 32, 50, {}},
                {Axis::x, -26, 32, 50, {46}},
                {Axis::z, 32, 28, 50, {}},
                {Axis::z, 50, 28, 50, {}},
                {Axis::x, 28, 32, 50, {46}},
                {Axis::x, 50, 32, 50, {}},
            },
        .doors =
            {
                {{-26, 46}, room(0), room(5)},
                {{28, 46}, room(1), room(5)},
                {{-35, -8}, room(2), room(4)},
                {{35, -8}, room(3), room(4)},
                {{0, -24}, room(2), room(3)},
                {{-20, 26}, room(4), room(5)},
                {{20, 26}, room(4), room(5)},
            },
        .yard = {},
        .yard_ring = false,
        .furniture =
            {
                // 해변 가게
                {COUNTER, -47.7f, 41, -90},
                {COOLER, -31, 48.2f, 0},
                {SURFBOARD, -40, 48.8f, 180},
                {SURFBOARD, -37.6f, 48.8f, 180},
                {SWIMRING, -44, 47, 0},
                // 탈의실
                {LOCKER, 48.1f, 35.5f, 90},
                {LOCKER, 48.1f, 38.6f, 90},
                {LOCKER, 48.1f, 41.7f, 90},
                {LOCKER, 48.1f, 44.8f, 90},
                {BENCH, 38, 48.1f, 0},
                // 서쪽 모래사장
                {BOAT, -62, -28, 0},
                {LIFEGUARD, -35, -36, 0},
                {SANDCASTLE, -48, -16, 0},
                {BUCKET, -44, -17, 0},
                {SANDCASTLE, -14, -34, 0},
                {DECKCHAIR, -52, -33.5f, 0},
                {PALM, -65, -13, 0},
                {SURFBOARD, -24, -14, 30},
                {SWIMRING, -26, -31, 0},
                // 동쪽 모래사장
                {BOAT, 61, -30, -15},
                {LIFEGUARD, 35, -36, 0},
                {SANDCASTLE, 18, -16, 0},
                {BUCKET, 22.5f, -17, 0},
                {DECKCHAIR, 48, -33.5f, 0},
                {DECKCHAIR, 51.6f, -33.5f, 0},
                {PALM, 65, -13, 0},
                {SURFBOARD, 12, -34, -20},
                {COOLER, 24, -32, 0},
                // 파라솔 거리
                {PARASOL, -56, 0, 0},
                {DECKCHAIR, -54, 0, 0},
                {PARASOL, -44, 16, 0},
                {DECKCHAIR, -46, 16, 0},
                {PARASOL, -24, 16, 0},
                {DECKCHAIR, -22, 16, 0},
                {PARASOL, 24, 16, 0},
                {DECKCHAIR, 22, 16, 0},
                {PARASOL, 44, 16, 0},
                {DECKCHAIR, 46, 16, 0},
                {PARASOL, 56, 0, 0},
                {DECKCHAIR, 54, 0, 0},
                {COOLER, -60, 14, 90},
                {SWIMRING, 58, 15, 0},
                // 산책로
                {PALM, -60, 42, 0},
                {PALM, 58, 42, 0},
                {PALM, -14, 51, 0},
                {PALM, 14, 51, 0},
                {BENCH, -5, 53.3f, 0},
                {BENCH, 5, 53.3f, 0},
                {STREETLAMP, -50, 30, 0},
                {STREETLAMP, 50, 30, 0},
                {VENDING, -20.5f, 49.5f, -90},
                {TRASH, 23, 52.5f, 0},
            },
        .solids = {},
        .decos =
            {
                {{0, 0.02f, -75}, {420, 0.04f, 70}, "29b6f6"},
                {{0, 0.08f, -38.5f}, {140, 0.04f, 3}, "c8a96a"},
                {{0, 0.08f, 29.5f}, {140, 0.04f, 5}, "a1887f"},
            },
        .scatter_in = {BALL, SWIMRING, COOLER, SANDCASTLE, SURFBOARD, DECKCHAIR, BOX, TRASH, CONE, BUCKET},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"해변 가게", 1}, {"탈의실", 1}},
        .hider_spawn = {0, 9},
        .seeker_spawn = {-64, 52},
    };
    // The object has static storage, so callers can keep this reference until static objects are
    // destroyed at program exit.
    return def;
}

}  // namespace game::maps
