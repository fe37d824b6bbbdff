/*
 * Builds the campsite map once and returns the same constant object on each call. Four outdoor
 * areas fill the whole bounds and are joined in a loop, while a walled office sits inside one of
 * them as a dead end with a single door. Movement links run directly from room to room, since the
 * yard list is empty and outdoor scatter is switched off with it. Door indices, wall openings and
 * the named per-room count all refer back to the room list.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// The loop runs through rooms 1, 2, 4, 3 and back to 1, so removing one of its doors still leaves
// those areas connected, but removing {-44, -10} cuts off room 0. The explicit point of room 4
// matters: the centre of its rectangle is (41, 33), close to the blue deco at (48, 38), whereas
// (24, 30) is well to the side of it.
const MapDef& map_camp() {
    // The three solids share the centre (35, -30) and are stacked by height. A centre y of 0.4
    // with height 0.8 spans 0 to 0.8, and the next, at 1.3 with height 1.8, spans 0.4 to 2.2, so
    // they overlap without a visible gap. Moving the fire also means moving the round deco and the
    // four logs placed 7 or 8 units from it. The long deco covers x -69 to 11 along z -28, leading
    // to the door at {12, -28}.
    static const MapDef def{
        .name = "캠핑장",
        .sky = "sunset",
        .bounds = {-70, -56, 140, 112},
        .building = {0, 0, 0, 0},
        .ground = "6b8e3a",
        .wall = "8d6e63",
        .trim = "4e342e",
        .fence = "5d4037",
        .wall_h = 9,
        .rooms =
            {
                {"관리소", {-68, -24, 24, 18}, "bcaaa4", std::nullopt},
                {"텐트촌", {-70, -56, 82, 56}, "7c9a45", std::nullopt},
                {"모닥불", {12, -56, 58, 66}, "8a7a4a", glm::vec2{35, -14}},
                {"깊은 숲", {-70, 0, 82, 56}, "4e7a30", std::nullopt},
                {"호숫가", {12, 10, 58, 46}, "9bb060", glm::vec2{24, 30}},
            },
        .walls =
            {
                {Axis::z, -24, -68, -44, {}},
                {Axis::z, -6, -68, -44, {}},
                {Axis::x, -68, -24, -6, {}},
                {Axis::x, -44, -24, -6, {-10}},
            },
        .doors =
            {
                {{-44, -10}, room(0), room(1)},
                {{12, -28}, room(1), room(2)},
                {{-29, 0}, room(3), room(1)},
                {{12, 20}, room(3), room(4)},
                {{30, 10}, room(2), room(4)},
            },
        .yard = {},
        .yard_ring = false,
        .furniture =
            {
                // 관리소
                {DESK, -65.4f, -15, -90},
                {SHELF, -56, -22.2f, 180},
                {LANTERN, -65.6f, -21.6f, 0},
                {BACKPACK, -60, -7.8f, 180},
                {PLANT, -65.4f, -8.6f, 0},
                // 텐트촌
                {TENT, -60, -45, 0},
                {TENT, -47, -45, 0},
                {TENT, -14, -45, 0},
                {TENT, -1, -45, 0},
                {TENT, -14, -12, 180},
                {TENT, 0, -12, 180},
                {LOG, -53.5f, -36, 0},
                {STUMP, -40, -38, 0},
                {LANTERN, -7.5f, -40, 0},
                {BACKPACK, -5, -18, 0},
                {COOLER, -21, -8, 0},
                {LOG, -7, -51.5f, 0},
                {STUMP, -37, -52, 0},
                // 모닥불
                {LOG, 35, -23, 0},
                {LOG, 27, -30, 90},
                {LOG, 43, -30, 90},
                {LOG, 35, -37, 0},
                {STUMP, 24, -40, 0},
                {STUMP, 46, -40, 0},
                {LANTERN, 28, -22.5f, 0},
                {LANTERN, 42, -22.5f, 0},
                {PINE, 64, -50, 0},
                {PINE, 64, -22, 0},
                {PINE, 18, -50, 0},
                {COOLER, 52, -10, 0},
                {BUCKET, 48, -34, 0},
                // 깊은 숲
                {PINE, -60, 10, 0},
                {PINE, -48, 20, 0},
                {PINE, -60, 32, 0},
                {PINE, -40, 44, 0},
                {PINE, -14, 44, 0},
                {PINE, 2, 34, 0},
                {TREE, -12, 8, 0},
                {TREE, -44, 6, 0},
                {ROCK, -20, 22, 0},
                {ROCK, -54, 48, 0},
                {MUSHROOM, -36, 16, 0},
                {MUSHROOM, 4, 48, 0},
                {BUSH, -26, 50, 0},
                {BUSH, -66, 20, 0},
                // 호숫가
                {CANOE, 18, 46, 0},
                {CANOE, 32, 52, 80},
                {TENT, 62, 16, 0},
                {TENT, 50, 16, 0},
                {PINE, 65, 51.5f, 0},
                {COOLER, 16, 36, 0},
            },
        .solids =
            {
                {Shape::cylinder, {35, 0.4f, -30}, {3.2f, 0.8f, 3.2f}, "757575"},
                {Shape::cylinder, {35, 1.3f, -30}, {1.6f, 1.8f, 0.1f}, "ff9800", true},
                {Shape::cylinder, {35, 1.7f, -30}, {0.9f, 2.4f, 0.05f}, "ffeb3b", true},
            },
        .decos =
            {
                {{48, 0.07f, 38}, {13, 0.08f, 13}, "4fc3f7", true},
                {{35, 0.08f, -30}, {9, 0.04f, 9}, "6d4c41", true},
                {{-29, 0.08f, -28}, {80, 0.04f, 4}, "a1887f"},
            },
        .scatter_in = {STUMP, LOG, ROCK, MUSHROOM, BUSH, LANTERN, BACKPACK, COOLER, BOX, BUCKET},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"관리소", 1}},
        .hider_spawn = {35, -14},
        .seeker_spawn = {-64, 50},
    };
    // Initialization happens on the first call, and the language makes concurrent first callers
    // wait for it to finish.
    return def;
}

}  // namespace game::maps
