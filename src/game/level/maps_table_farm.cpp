/*
 * Supplies the farm map as constant data created on first use. Three vertical strips, a field, a
 * central yard and an orchard, fill the bounds, and three walled buildings stand inside the
 * central strip. That central strip is itself an ordinary room here, so its doors use room indices
 * and the separate yard list stays empty. Walls, doors, decos and furniture are matched purely by
 * coordinates, so moving one of them means moving its partners too.
 */
#include "game/catalog/props.h"
#include "game/level/maps_table.h"

namespace game::maps {

using namespace game::props;

// Strip widths 44, 60 and 36 add up to the bounds' width of 140, so widening one means narrowing
// another. The barn's wall at x -26 lies on the border between field and central strip, which lets
// its opening at z -42 lead straight into room 4, while the opening at x -4 leads into room 3. The
// coop also touches a border, at x 34, but that wall has no opening, so its one way out is {17,
// -36}.
const MapDef& map_farm() {
    // The four long decos are the soil under the pumpkin rows and use the same z values: -48, -36,
    // 30 and 42. Each is centred at x -48 with width 36, so it covers x -66 to -30, and pumpkins
    // in a row need an x within that range. The scarecrows stand midway between rows, for example
    // at z -42 between -48 and -36. The key in room_n repeats a room name as text, so renaming
    // that room means changing both strings.
    static const MapDef def{
        .name = "농장",
        .sky = "day",
        .bounds = {-70, -56, 140, 112},
        .building = {0, 0, 0, 0},
        .ground = "8bc34a",
        .wall = "c62828",
        .trim = "fafafa",
        .fence = "8d6e63",
        .wall_h = 11,
        .rooms =
            {
                {"헛간", {-26, -54, 30, 24}, "bfa06a", std::nullopt},
                {"닭장", {12, -54, 22, 18}, "d7c58a", std::nullopt},
                {"농가", {-18, 16, 30, 22}, "c8a27a", std::nullopt},
                {"농장 마당", {-26, -56, 60, 112}, "b8a77a", glm::vec2{4, -8}},
                {"호박밭", {-70, -56, 44, 112}, "7cb342", std::nullopt},
                {"과수원", {34, -56, 36, 112}, "8bc34a", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -54, -26, 4, {}},
                {Axis::z, -30, -26, 4, {-4}},
                {Axis::x, -26, -54, -30, {-42}},
                {Axis::x, 4, -54, -30, {}},
                {Axis::z, -54, 12, 34, {}},
                {Axis::z, -36, 12, 34, {17}},
                {Axis::x, 12, -54, -36, {}},
                {Axis::x, 34, -54, -36, {}},
                {Axis::z, 16, -18, 12, {2}},
                {Axis::z, 38, -18, 12, {}},
                {Axis::x, -18, 16, 38, {}},
                {Axis::x, 12, 16, 38, {}},
            },
        .doors =
            {
                {{-4, -30}, room(0), room(3)},
                {{-26, -42}, room(0), room(4)},
                {{17, -36}, room(1), room(3)},
                {{2, 16}, room(2), room(3)},
                {{-26, 10}, room(4), room(3)},
                {{34, -20}, room(5), room(3)},
                {{34, 30}, room(5), room(3)},
            },
        .yard = {},
        .yard_ring = false,
        .furniture =
            {
                // 헛간
                {TRACTOR, -11, -50, 90},
                {COW, 0, -46, -90},
                {COW, 0, -38, -90},
                {HAYBALE, -4, -51.4f, 0},
                {HAYBALE, 0.2f, -51.4f, 0},
                {BUCKET, -4.5f, -42, 0},
                {MILK, -4.5f, -36, 0},
                {CRATE, 1.6f, -32.5f, 0},
                // 닭장
                {CHICKEN, 28.5f, -45, 45},
                {CHICKEN, 17.5f, -45, -30},
                {CHICKEN, 26, -40, 200},
                {HAYBALE, 23, -51.6f, 0},
                {BUCKET, 14.2f, -45, 0},
                // 농가
                {TABLE, -3, 34, 0},
                {CHAIR, -8.6f, 34, 90},
                {CHAIR, 2.6f, 34, -90},
                {SOFA, 9.4f, 27, 90},
                {FRIDGE, -15.4f, 27, -90},
                {CLOCK, 9.5f, 17.5f, 180},
                {MILK, 6, 17.6f, 0},
                // 농장 마당
                {WELL, 22, -2, 0},
                {HAYBALE, 26, -28, 20},
                {HAYBALE, 29, -31.5f, 0},
                {BARREL, -21, -24, 0},
                {HAYBALE, -22, -13, 90},
                {HAYBALE, -18.6f, -13, 90},
                {CRATE, -21, -19.5f, 0},
                {CRATE, 28, 44, 0},
                {CHICKEN, 10, 12, 120},
                {CHICKEN, -8, 8, 300},
                {TREE, -20, 46, 0},
                {TREE, 16, 48, 0},
                // 호박밭
                {PUMPKIN, -62, -48, 0},
                {PUMPKIN, -54, -48, 0},
                {PUMPKIN, -46, -48, 0},
                {PUMPKIN, -58, -36, 0},
                {PUMPKIN, -42, -36, 0},
                {PUMPKIN, -62, 30, 0},
                {PUMPKIN, -50, 30, 0},
                {PUMPKIN, -38, 30, 0},
                {PUMPKIN, -58, 42, 0},
                {PUMPKIN, -46, 42, 0},
                {SCARECROW, -50, -42, 0},
                {SCARECROW, -44, 36, 0},
                // 과수원
                {TREE, 42, -46, 0},
                {TREE, 56, -46, 0},
                {TREE, 64, -30, 0},
                {TREE, 64, 16, 0},
                {TREE, 58, 44, 0},
                {TREE, 44, 46, 0},
                {CRATE, 48, -32, 0},
                {CRATE, 54, 30, 0},
            },
        .solids = {},
        .decos =
            {
                {{-48, 0.08f, -48}, {36, 0.04f, 3}, "6d4c41"},
                {{-48, 0.08f, -36}, {36, 0.04f, 3}, "6d4c41"},
                {{-48, 0.08f, 30}, {36, 0.04f, 3}, "6d4c41"},
                {{-48, 0.08f, 42}, {36, 0.04f, 3}, "6d4c41"},
                {{50, 0.08f, 16}, {5, 0.04f, 5}, "4fc3f7", true},
            },
        .scatter_in = {HAYBALE, PUMPKIN, CHICKEN, BUCKET, BARREL, CRATE, BOX, BUSH, ROCK},
        .scatter_out = {},
        .scatter_in_n = 3,
        .scatter_out_n = 0,
        .room_n = {{"닭장", 1}},
        .hider_spawn = {4, -8},
        .seeker_spawn = {-64, 52},
    };
    // Later calls skip construction and return this same object, so comparing addresses is enough
    // to tell that two references mean this map.
    return def;
}

}  // namespace game::maps
