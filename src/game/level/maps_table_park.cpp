/*
 * Provides the park map, an open area of six zones plus two small walled buildings, as one
 * constant object made on the first call. Most links go directly from zone to zone, but the wooded
 * zone is reached through a short list of yard points that lie inside it. The map therefore mixes
 * room and yard door sides although it has no main building, and its zero-sized building rectangle
 * does not mean an empty yard list. Indices into both lists must stay in step with the doors.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Rooms 2 to 7 tile the bounds, while the shop, room 0, lies inside room 7 and the toilets, room
// 1, inside room 4. The woods, room 5, have a single door of their own, {46, -37}, which leads to
// yard(1). Someone coming from the plaza enters at {22, -24} by yard(0), and from the shop side at
// {56, 4} by yard(2). Dropping a yard point would therefore break a link into the woods, not just
// an outdoor waypoint.
const MapDef& map_park() {
    // Room 7 needs its explicit point: the centre of its rectangle is (46, 30), which falls on the
    // shop's wall at z 30, while (56, 42) is on open floor. The fountain is four cylinders sharing
    // the centre (0, -32). The basin spans y 0 to 1.5, and the water, centred at 1.45 with height
    // 0.12, reaches 1.51, so it shows just above the rim. The column reaches 5.25 and the top
    // piece starts at 5.05, which closes the joint. Benches and the round deco use the same centre
    // and must move with it.
    static const MapDef def{
        .name = "공원",
        .sky = std::nullopt,
        .bounds = {-70, -56, 140, 112},
        .building = {0, 0, 0, 0},
        .ground = "8bc34a",
        .wall = "ffe0b2",
        .trim = "8d6e63",
        .fence = "6d4c41",
        .wall_h = 10,
        .rooms =
            {
                {"매점", {28, 10, 24, 20}, "ffcc80", std::nullopt},
                {"화장실", {-66, 4, 22, 18}, "b3e5fc", std::nullopt},
                {"놀이터", {-70, -56, 48, 56}, "e6c98f", std::nullopt},
                {"분수 광장", {-22, -56, 44, 88}, "d7ccc8", std::nullopt},
                {"피크닉장", {-70, 0, 48, 56}, "9ccc65", glm::vec2{-36, 30}},
                {"숲", {22, -56, 48, 60}, "689f38", std::nullopt},
                {"정원", {-22, 32, 44, 24}, "aed581", std::nullopt},
                {"매점 앞", {22, 4, 48, 52}, "c5e1a5", glm::vec2{56, 42}},
            },
        .walls =
            {
                {Axis::z, 10, 28, 52, {}},
                {Axis::z, 30, 28, 52, {40}},
                {Axis::x, 28, 10, 30, {}},
                {Axis::x, 52, 10, 30, {}},
                {Axis::z, 4, -66, -44, {}},
                {Axis::z, 22, -66, -44, {-52}},
                {Axis::x, -66, 4, 22, {}},
                {Axis::x, -44, 4, 22, {}},
            },
        .doors =
            {
                {{40, 30}, room(0), room(7)},
                {{-52, 22}, room(1), room(4)},
                {{-22, -28}, room(2), room(3)},
                {{-22, 16}, room(4), room(3)},
                {{-40, 0}, room(2), room(4)},
                {{0, 32}, room(6), room(3)},
                {{22, -24}, room(3), yard(0)},
                {{46, -37}, room(5), yard(1)},
                {{56, 4}, room(7), yard(2)},
                {{22, 31}, room(7), room(3)},
            },
        .yard = {{32, -32}, {46, -46}, {60, -16}},
        .yard_ring = false,
        .furniture =
            {
                // 매점
                {COUNTER, 40, 12.2f, 180},
                {SHELF, 29.7f, 20, -90},
                // 화장실
                {TOILET, -63.5f, 8, -90},
                {TOILET, -63.5f, 14, -90},
                {TRASH, -64, 19.8f, 0},
                // 놀이터
                {SLIDE, -60, -44, 0},
                {SLIDE, -30, -12, 90},
                {SANDCASTLE, -46, -45, 0},
                {BUCKET, -41, -42, 0},
                {BENCH, -67.9f, -20, -90},
                {BENCH, -67.9f, -8, -90},
                {TREE, -62, -4, 0},
                {TREE, -28, -50, 0},
                {BALL, -36, -38, 0},
                {STREETLAMP, -26, -22, 0},
                // 분수 광장
                {BENCH, 0, -44, 180},
                {BENCH, -13.5f, -32, -90},
                {BENCH, 13.5f, -32, 90},
                {STREETLAMP, -18, -52, 0},
                {STREETLAMP, 18, -52, 0},
                {STREETLAMP, -16, 29, 0},
                {STREETLAMP, 14, 29, 0},
                {VENDING, -19.5f, 4, -90},
                {TRASH, -19.5f, -0.5f, 0},
                {PLANT, -7, 26, 0},
                {PLANT, 7, 26, 0},
                // 피크닉장
                {TABLE, -33, 42, 0},
                {BENCH, -33, 37.8f, 180},
                {BENCH, -33, 46.2f, 0},
                {TABLE, -55, 42, 0},
                {BENCH, -55, 37.8f, 180},
                {BENCH, -55, 46.2f, 0},
                {TREE, -66, 30, 0},
                {TREE, -27, 52, 0},
                {TREE, -30, 8, 0},
                {TRASH, -44, 52, 0},
                {BUSH, -24.5f, 27, 0},
                // 숲
                {TREE, 28, -46, 0},
                {TREE, 38, -52, 0},
                {TREE, 56, -50, 0},
                {TREE, 66, -40, 0},
                {TREE, 36, -12, 0},
                {TREE, 38, -24, 0},
                {TREE, 64, -4, 0},
                {TREE, 30, -4, 0},
                {BUSH, 26, -36, 0},
                {BUSH, 64, -24, 0},
                {ROCK, 30, -20, 0},
                {MUSHROOM, 44, -52, 0},
                // 정원
                {BUSH, -18, 36, 0},
                {BUSH, 16.5f, 38, 0},
                {BENCH, -10, 52.4f, 0},
                {BENCH, 10, 52.4f, 0},
                {PLANT, -4, 36, 0},
                {PLANT, 4, 36, 0},
                {TREE, -18, 50, 0},
                {TREE, 18, 50, 0},
                // 매점 앞
                {TABLE, 42, 48, 0},
                {CHAIR, 40, 43.4f, 180},
                {CHAIR, 44, 43.4f, 180},
                {CHAIR, 40, 52.6f, 0},
                {CHAIR, 44, 52.6f, 0},
                {VENDING, 25, 20, -90},
                {TRASH, 25, 24.5f, 0},
                {BENCH, 67.8f, 30, 90},
                {TREE, 66, 12, 0},
                {TREE, 28, 50, 0},
            },
        .solids =
            {
                {Shape::cylinder, {0, 0.75f, -32}, {7, 1.5f, 7}, "b0bec5"},
                {Shape::cylinder, {0, 1.45f, -32}, {6.2f, 0.12f, 6.2f}, "4fc3f7"},
                {Shape::cylinder, {0, 3, -32}, {1, 4.5f, 0.7f}, "cfd8dc"},
                {Shape::cylinder, {0, 5.3f, -32}, {2.2f, 0.5f, 2}, "4fc3f7"},
            },
        .decos =
            {
                {{-46, 0.08f, -44}, {14, 0.04f, 10}, "ffe082"},
                {{0, 0.08f, -32}, {11, 0.04f, 11}, "eceff1", true},
                {{-10, 0.08f, 46}, {10, 0.04f, 5}, "f48fb1"},
                {{10, 0.08f, 46}, {10, 0.04f, 5}, "fff176"},
                {{48, 0.08f, 40}, {8, 0.04f, 8}, "ffe0b2", true},
            },
        .scatter_in = {BALL, CONE, MUSHROOM, ROCK, BUSH, PLANT, TRASH, BOX, MELON, BENCH},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"매점", 1}, {"화장실", 1}},
        .hider_spawn = {0, -12},
        .seeker_spawn = {-64, 50},
    };
    // The hider spawn {0, -12} is the centre of the plaza, 20 units from the fountain's centre,
    // and the seeker starts in the far corner of room 4. Moving the fountain towards higher z
    // brings it closer to the hider spawn. Both room_n keys repeat the names of the two walled
    // buildings, giving them 1 where scatter_in_n is 3, so a renamed building needs its key
    // changed too.
    return def;
}

}  // namespace game::maps
