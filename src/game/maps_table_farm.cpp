/*
 * Builds the table entry for a farm: a barn, a coop and a farmhouse standing in a central yard,
 * with a pumpkin field to the west and an orchard to the east. The open land is entered as rooms,
 * so there are no yard points and the doors join rooms only. The three outdoor strips together
 * cover the full bounds, and the buildings overlap the central one. Crops and the soil strips
 * beneath them are separate lists that share coordinates.
 */
#include "game/maps_table.h"
#include "game/props.h"

namespace game::maps {

using namespace game::props;

// The barn's west wall lies on x = -26, the border between the yard and the field. Its gap at z =
// -40 therefore opens into room 4, while the gap at x = -14 on the wall at z = -30 opens into room
// 3, making the barn a second way between the two. The first four doors match the four wall gaps.
// The last three stand on the open borders x = -26 and x = 34, where there is no wall to cut.
const MapDef& map_farm() {
    // The first four decorations are strips 36 long centred on x = -48, so they run from -66 to
    // -30 at z = -48, -36, 30 and 42. The pumpkins stand on those same four z values and the
    // scarecrows halfway between, at -42 and 36, so a row moves only if its strip and props move
    // together. The central yard's own point {4, -8} is also the hider's spawn; the middle of its
    // rectangle would be {4, 0}. Furniture angles are in degrees and need not stay within ±180, as
    // the chicken at 300 shows.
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
                {"헛간", {-26, -50, 24, 20}, "bfa06a", std::nullopt},
                {"닭장", {12, -50, 18, 14}, "d7c58a", std::nullopt},
                {"농가", {-16, 18, 26, 18}, "c8a27a", std::nullopt},
                {"농장 마당", {-26, -56, 60, 112}, "b8a77a", glm::vec2{4, -8}},
                {"호박밭", {-70, -56, 44, 112}, "7cb342", std::nullopt},
                {"과수원", {34, -56, 36, 112}, "8bc34a", std::nullopt},
            },
        .walls =
            {
                {Axis::z, -50, -26, -2, {}},
                {Axis::z, -30, -26, -2, {-14}},
                {Axis::x, -26, -50, -30, {-40}},
                {Axis::x, -2, -50, -30, {}},
                {Axis::z, -50, 12, 30, {}},
                {Axis::z, -36, 12, 30, {21}},
                {Axis::x, 12, -50, -36, {}},
                {Axis::x, 30, -50, -36, {}},
                {Axis::z, 18, -16, 10, {-3}},
                {Axis::z, 36, -16, 10, {}},
                {Axis::x, -16, 18, 36, {}},
                {Axis::x, 10, 18, 36, {}},
            },
        .doors =
            {
                {{-14, -30}, room(0), room(3)},
                {{-26, -40}, room(0), room(4)},
                {{21, -36}, room(1), room(3)},
                {{-3, 18}, room(2), room(3)},
                {{-26, 20}, room(4), room(3)},
                {{34, -20}, room(5), room(3)},
                {{34, 30}, room(5), room(3)},
            },
        .yard = {},
        .yard_ring = false,
        .furniture =
            {
                // 헛간
                {TRACTOR, -6, -44.5f, 0},
                {COW, -21.5f, -46, 90},
                {COW, -19.5f, -34, 90},
                {HAYBALE, -11.5f, -48, 0},
                {HAYBALE, -5.5f, -32.5f, 0},
                {HAYBALE, -5.5f, -35.3f, 0},
                {HAYBALE, -9.7f, -35.3f, 0},
                {BUCKET, -9.5f, -32.5f, 0},
                {CRATE, -16.5f, -47.6f, 0},
                {MILK, -24.4f, -33.5f, 0},
                // 닭장
                {CHICKEN, 14.5f, -47.5f, 45},
                {CHICKEN, 27.5f, -47.5f, -30},
                {CHICKEN, 27.5f, -39.5f, 200},
                {HAYBALE, 15, -39.6f, 90},
                {BUCKET, 21, -48.3f, 0},
                // 농가
                {TABLE, -9.5f, 27, 90},
                {CHAIR, -13.9f, 25, -90},
                {CHAIR, -13.9f, 29, -90},
                {SOFA, 7.3f, 27, 90},
                {FRIDGE, -12.5f, 33.2f, 0},
                {CLOCK, 6, 34.4f, 0},
                {MILK, -1, 34, 0},
                // 농장 마당
                {WELL, 22, -2, 0},
                {HAYBALE, 26, -28, 20},
                {HAYBALE, 29, -31.5f, 0},
                {BARREL, -21, -24, 0},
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
    // Callers share this one object, which is why it is returned as a const reference and not as a
    // copy.
    return def;
}

}  // namespace game::maps
