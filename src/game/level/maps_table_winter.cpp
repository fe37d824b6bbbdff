/*
 * Builds the table entry for an open winter village, made of three small walled huts inside three
 * large areas without walls. Outdoor ground is described as rooms too, so the outdoor scatter list
 * is empty and the single list of scattered props serves huts and open ground alike. Doors connect
 * the huts, the areas and one yard point into a graph, and some of them mark a crossing between
 * areas rather than an opening in a wall.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Room rectangles overlap on purpose: rooms 0, 1 and 2 are the huts, listed ahead of areas 4, 3
// and 5 that contain them. Each hut has four walls and one gap, and the first three doors sit in
// those gaps, such as x = -58 on the wall at z = 14. The other four doors lie on area borders, x =
// -30 or z = 10, where no wall stands, so they have no gap to match.
const MapDef& map_winter() {
    // The plaza, room 3, carries its own point {0, -12}, since the middle of its rectangle would
    // be {20, -23}; the same point is the hider's spawn and the centre of the square decoration,
    // so the three belong together. The lone yard point {0, 16} links the plaza, the hill and the
    // hut of room 2. The large decoration covers x from 4 to 44 and z from 23 to 49, and the
    // placed furniture stays off it. room_n names the three huts, whose floors are far smaller
    // than the areas.
    static const MapDef def{
        .name = "겨울 마을",
        .sky = "snow",
        .bounds = {-70, -56, 140, 112},
        .building = {0, 0, 0, 0},
        .ground = "eef3f7",
        .wall = "8d6e63",
        .trim = "4e342e",
        .fence = "6d4c41",
        .wall_h = 9,
        .rooms =
            {
                {"통나무집", {-64, 14, 24, 18}, "a1887f", std::nullopt},
                {"빵집", {-24, -52, 24, 18}, "ffe0b2", std::nullopt},
                {"선물가게", {-28, 22, 22, 18}, "f8bbd0", std::nullopt},
                {"마을 광장", {-30, -56, 100, 66}, "e3e9ee", glm::vec2{0, -12}},
                {"눈 언덕", {-70, -56, 40, 112}, "f5f9fc", std::nullopt},
                {"스케이트장", {-30, 10, 100, 46}, "e8eef3", std::nullopt},
            },
        .walls =
            {
                {Axis::z, 14, -64, -40, {-58}},
                {Axis::z, 32, -64, -40, {}},
                {Axis::x, -64, 14, 32, {}},
                {Axis::x, -40, 14, 32, {}},
                {Axis::z, -52, -24, 0, {}},
                {Axis::z, -34, -24, 0, {-6}},
                {Axis::x, -24, -52, -34, {}},
                {Axis::x, 0, -52, -34, {}},
                {Axis::z, 22, -28, -6, {-12}},
                {Axis::z, 40, -28, -6, {}},
                {Axis::x, -28, 22, 40, {}},
                {Axis::x, -6, 22, 40, {}},
            },
        .doors =
            {
                {{-58, 14}, room(0), room(4)},
                {{-6, -34}, room(1), room(3)},
                {{-12, 22}, room(2), yard(0)},
                {{0, 10}, room(3), yard(0)},
                {{-30, 14}, room(4), yard(0)},
                {{-30, -20}, room(4), room(3)},
                {{40, 10}, room(5), room(3)},
            },
        .yard = {{0, 16}},
        .yard_ring = false,
        .furniture =
            {
                // 통나무집
                {SHELF, -52, 30.3f, 0},
                {SOFA, -61.4f, 23, -90},
                {LAMP, -42.5f, 30, 0},
                {CLOCK, -41.5f, 22, 90},
                {LANTERN, -62.6f, 15.5f, 0},
                // 빵집
                {COUNTER, -18, -49.8f, 180},
                {FRIDGE, -2.85f, -49.3f, 0},
                {SHELF, -1.7f, -42, 90},
                {MILK, -9, -50.4f, 0},
                // 선물가게
                {SHELF, -17, 38.3f, 0},
                {GIFT, -25.5f, 24.8f, 0},
                {TEDDY, -8.6f, 30.6f, -90},
                {GIFT, -8.1f, 26.6f, 0},
                // 마을 광장
                {XMAS_TREE, 8, -32, 0},
                {GIFT, 13, -30, 15},
                {GIFT, 3, -27.5f, -10},
                {GIFT, 8, -37, 0},
                {STREETLAMP, -20, 0, 0},
                {STREETLAMP, 24, 8, 0},
                {BENCH, -14, 4, 0},
                {BENCH, 14, 4, 0},
                {SNOWMAN, 40, -30, 0},
                {SNOWMAN, 24, -46, 0},
                {SNOWMAN, 56, -10, 0},
                {PINE, 62, -48, 0},
                {PINE, 62, 0, 0},
                {SLED, 48, -24, 30},
                // 눈 언덕
                {IGLOO, -50, -38, 0},
                {PINE, -64, -28, 0},
                {PINE, -38, -50, 0},
                {PINE, -64, 42, 0},
                {PINE, -38, 46, 0},
                {SNOWPILE, -62, -8, 0},
                {SNOWPILE, -40, 36, 0},
                {SNOWMAN, -35, 26, 0},
                {SLED, -60, 6, 0},
                {SLED, -44, -26, 20},
                // 스케이트장
                {BENCH, 50.5f, 30, 90},
                {BENCH, 50.5f, 42, 90},
                {STREETLAMP, 0, 52, 0},
                {STREETLAMP, 48, 52, 0},
                {SNOWMAN, 62, 20, 0},
                {SLED, 10, 18, 90},
                {PINE, 64, 50, 0},
            },
        .solids = {},
        .decos =
            {
                {{24, 0.08f, 36}, {40, 0.04f, 26}, "b3e5fc"},
                {{0, 0.08f, -12}, {9, 0.04f, 9}, "cfd8dc", true},
            },
        .scatter_in = {SNOWMAN, SNOWPILE, GIFT, SLED, PINE, BOX, BALL, LANTERN, TEDDY},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"통나무집", 1}, {"빵집", 1}, {"선물가게", 1}},
        .hider_spawn = {0, -12},
        .seeker_spawn = {-64, -50},
    };
    return def;
}

}  // namespace game::maps
