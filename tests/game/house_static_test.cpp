/*
 * Checks the fixed geometry a House has as soon as LevelFixture has built it: walls cut at doors,
 * fence, slab, floors, their materials and the layers that rays hit. Wall ranges go through
 * _segments, and each resulting piece becomes a body with its mesh as first child. Several tests
 * rely on child order, with the slab as the first body and wall pieces after it. Props are absent
 * until build_props runs, which only the sight ray test does, so body counts elsewhere cover the
 * level alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collision_body.h"
#include "engine/render/scene.h"
#include "game/colour.h"
#include "game/level/maps.h"
#include "house_fixture.h"

using game::House;

namespace {

using Pieces = std::vector<std::pair<float, float>>;

// doors holds door centres along the wall, and pieces the solid stretches left between the gaps,
// in rising order.
struct SegmentCase {
    const char* what;
    float from, to;
    std::vector<float> doors;
    Pieces pieces;
};

TEST(HouseSegments, SplitsWallsAtDoorGaps) {
    // A gap reaches 4 to each side of its door. A door at 3 opens -1 to 7, so nothing is left
    // before it and the wall starts at 7. Doors at 10 and 15 open 6 to 14 and 11 to 19, which
    // merge into one gap from 6 to 19.
    const SegmentCase cases[] = {
        {"middle wall of the house",
         -48,
         48,
         {-32, -8, 8, 32},
         {{-48, -36}, {-28, -12}, {-4, 4}, {12, 28}, {36, 48}}},
        {"no doors", -36, 36, {}, {{-36, 36}}},
        {"unsorted doors", -48, 48, {8, -32, 32, -8}, {{-48, -36}, {-28, -12}, {-4, 4}, {12, 28}, {36, 48}}},
        {"door near the start", 0, 20, {3}, {{7, 20}}},
        {"door near the end", 0, 20, {18}, {{0, 14}}},
        {"doors closer than a gap", 0, 40, {10, 15}, {{0, 6}, {19, 40}}},
    };
    for (const auto& c : cases) EXPECT_EQ(House::_segments(c.from, c.to, c.doors), c.pieces) << c.what;
}

// Looks at direct children only, so prop bodies, which sit under the props container, are not
// included. The pointers do not own the bodies and are valid only while the level lives.
std::vector<tob::StaticBody3D*> bodies(const House& h) {
    std::vector<tob::StaticBody3D*> out;
    for (const auto& c : h.children())
        if (auto* b = dynamic_cast<tob::StaticBody3D*>(c.get())) out.push_back(b);
    return out;
}

TEST(HouseStatic, HomeHasItsPiecesOnTheirLayers) {
    LevelFixture level(0);
    const House& h = *level.house;
    EXPECT_EQ(h.def->name, "집");
    EXPECT_EQ(h.bounds.width, 132.0f);
    // 1 slab, 5 floors, 1 path, 19 wall pieces and 19 trims, 4 fence pieces, the props container.
    EXPECT_EQ(h.child_count(), 1u + 5 + 1 + 19 + 19 + 4 + 1);
    const auto solid = bodies(h);
    // Floors, the path and the trims are drawn but have no body, so 24 of the 50 children are
    // solid.
    ASSERT_EQ(solid.size(), 1u + 19 + 4);
    EXPECT_EQ(solid[0]->collision_layer(), game::LAYER_PROPS);
    EXPECT_EQ(solid[0]->shape().size, glm::vec3(420, 2, 420));
    for (size_t i = 1; i < solid.size(); ++i) {
        EXPECT_EQ(solid[i]->collision_layer(), game::LAYER_LEVEL);
        EXPECT_EQ(solid[i]->collision_mask(), 0u);
    }
    EXPECT_EQ(level.world.body_count(), solid.size());
    ASSERT_NE(h.props_container(), nullptr);
    EXPECT_EQ(h.props_container()->child_count(), 0u);
}

TEST(HouseStatic, WallPiecesOverlapTheirEndsAndMatchTheirMeshes) {
    LevelFixture level(0);
    // The middle wall runs along x on z = 0: its pieces are drawn 13, 17, 9, 17 and 13 long.
    std::vector<float> lengths;
    for (auto* b : bodies(*level.house)) {
        // Picks the pieces of this one wall: a thickness of 1 in z leaves out walls that run along
        // z and happen to be centred on z = 0.
        if (b->position.z != 0.0f || b->collision_layer() != game::LAYER_LEVEL || b->shape().size.z != 1.0f)
            continue;
        lengths.push_back(b->shape().size.x);
        EXPECT_EQ(b->position.y, 6.0f);
        auto* mesh = dynamic_cast<tob::MeshInstance3D*>(b->child(0));
        ASSERT_NE(mesh, nullptr);
        const tob::Aabb box = mesh->mesh->bounds();
        EXPECT_NEAR(box.size().x, b->shape().size.x, 1e-4);
        EXPECT_NEAR(box.size().y, 12.0f, 1e-4);
    }
    // Each piece is drawn half a unit past both ends: the stretch from -48 to -36 is 12 long and
    // becomes 13.
    EXPECT_EQ(lengths, (std::vector<float>{13, 17, 9, 17, 13}));
}

TEST(HouseStatic, SightRaysStopAtWallsAndPassPropsAndTheSlab) {
    LevelFixture level(0);
    level.house->build_props(12345);
    auto& world = level.world;
    // Across the living room toward its west wall, through the sofa at (-43, -18).
    auto wall = world.ray({-30, 1, -18}, {-60, 1, -18}, game::LAYER_LEVEL);
    ASSERT_TRUE(wall);
    // The wall stands on x = -48 and is one unit thick, so its inner face is at -47.5. The sofa in
    // between does not stop the ray.
    EXPECT_NEAR(wall->position.x, -47.5f, 1e-3);
    auto prop = world.ray({-30, 1, -18}, {-60, 1, -18}, game::LAYER_PROPS);
    ASSERT_TRUE(prop);
    // The ray runs toward negative x, so a larger x means the prop was hit before the wall's face.
    EXPECT_GT(prop->position.x, -47.5f);
    // Straight down in the yard: only the props layer has ground to hit.
    EXPECT_FALSE(world.ray({-57, 5, 0}, {-57, -5, 0}, game::LAYER_LEVEL));
    auto ground = world.ray({-57, 5, 0}, {-57, -5, 0}, game::LAYER_PROPS);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->position.y, 0.0f, 1e-3);
    // Through the front door gap at x = -24, out into the yard until the fence.
    auto fence = world.ray({-24, 2.5f, -30}, {-24, 2.5f, -80}, game::LAYER_LEVEL);
    ASSERT_TRUE(fence);
    // Reaching the fence also proves the door gap is open, since a closed wall would stop the ray
    // sooner.
    EXPECT_NEAR(fence->position.z, -53.5f, 1e-3);
}

TEST(HouseStatic, LevelMaterialsAreSharedPerColourAndGlow) {
    auto plain = House::_level_material("efe3c8", false);
    // Compares pointers, not contents: the same colour and glow must give the same material
    // object.
    EXPECT_EQ(plain, House::_level_material("efe3c8", false));
    EXPECT_FLOAT_EQ(plain->roughness, 0.8f);
    EXPECT_FLOAT_EQ(plain->emission_energy, 0.0f);
    EXPECT_NEAR(plain->albedo.r, 0xef / 255.0f, 1e-5);
    auto glow = House::_level_material("efe3c8", true);
    EXPECT_NE(glow, plain);
    EXPECT_FLOAT_EQ(glow->emission_energy, 1.2f);
    EXPECT_EQ(glow->emission, glm::vec3(plain->albedo));

    LevelFixture level(0);
    // Body 0 is the slab, so body 1 is the first wall piece.
    auto* wall = dynamic_cast<tob::MeshInstance3D*>(bodies(*level.house)[1]->child(0));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mesh->surfaces[0].material, plain);
}

TEST(HouseStatic, EveryMapBuildsWithFenceAndSlab) {
    for (int id = 0; id < game::maps::MAP_COUNT; ++id) {
        LevelFixture level(id);
        const House& h = *level.house;
        const auto& b = h.bounds;
        const glm::vec2 c = b.centre();
        // The fence closes all four sides: a sight ray from just inside each edge to outside is stopped.
        const float near_z = b.z, far_z = b.z + b.depth, left = b.x, right = b.x + b.width;
        // Each ray starts 2 units inside an edge and ends 10 outside, at a height of 2.5.
        const std::pair<glm::vec3, glm::vec3> out[] = {
            {{c.x, 2.5f, near_z + 2}, {c.x, 2.5f, near_z - 10}},
            {{c.x, 2.5f, far_z - 2}, {c.x, 2.5f, far_z + 10}},
            {{left + 2, 2.5f, c.y}, {left - 10, 2.5f, c.y}},
            {{right - 2, 2.5f, c.y}, {right + 10, 2.5f, c.y}},
        };
        for (const auto& [from, to] : out)
            EXPECT_TRUE(level.world.ray(from, to, game::LAYER_LEVEL)) << h.def->name;
        EXPECT_TRUE(level.world.ray({c.x, 1, c.y}, {c.x, -5, c.y}, game::LAYER_PROPS)) << h.def->name;
        // The path graph has one point for each room, yard waypoint and door.
        EXPECT_EQ(h.astar.point_count(), h.def->rooms.size() + h.def->yard.size() + h.def->doors.size());
    }
}

}  // namespace

// Where room rectangles overlap, one floor is drawn: every point of every room lies under exactly
// one floor piece, of the colour of the room that owns the point (the first in the list).
TEST(HouseStatic, OverlappingRoomsDrawOneFloor) {
    for (int m = 0; m < game::maps::count(); ++m) {
        LevelFixture level(m);
        const game::House& h = *level.house;
        struct Piece {
            glm::vec2 lo, hi;
            glm::vec3 colour;
        };
        std::vector<Piece> floors;
        for (const auto& c : h.children()) {
            auto* mi = dynamic_cast<tob::MeshInstance3D*>(c.get());
            // Floors are recognised by their exact height of 0.03. If that height changed, none
            // would be found and the gap count below would fail the test.
            if (!mi || mi->position.y != 0.03f || !mi->mesh) continue;
            // The bounds start inside out, so the first vertex sets both corners. In lo and hi, y
            // holds the world's z.
            Piece p{glm::vec2(1e9f), glm::vec2(-1e9f), glm::vec3(mi->mesh->surfaces[0].material->albedo)};
            for (const auto& v : mi->mesh->surfaces[0].vertices) {
                p.lo = glm::min(
                    p.lo, glm::vec2(v.position.x, v.position.z) + glm::vec2(mi->position.x, mi->position.z));
                p.hi = glm::max(
                    p.hi, glm::vec2(v.position.x, v.position.z) + glm::vec2(mi->position.x, mi->position.z));
            }
            floors.push_back(p);
        }
        // Samples lie 0.25, 0.75 and so on from the room's edge, so with edges on half units none
        // falls on a seam between two pieces.
        int fights = 0, gaps = 0, miscoloured = 0;
        for (const auto& room : h.def->rooms)
            for (float x = room.rect.x + 0.25f; x < room.rect.x + room.rect.width; x += 0.5f)
                for (float z = room.rect.z + 0.25f; z < room.rect.z + room.rect.depth; z += 0.5f) {
                    int under = 0;
                    glm::vec3 colour{0.0f};
                    for (const Piece& p : floors)
                        if (x > p.lo.x && x < p.hi.x && z > p.lo.y && z < p.hi.y) {
                            ++under;
                            colour = p.colour;
                        }
                    fights += under > 1;
                    gaps += under == 0;
                    // The sample lies inside a listed room, so room_of cannot return -1 and the
                    // cast is valid.
                    const auto& owner = h.def->rooms[size_t(h.room_of({x, 0.0f, z}))];
                    // Colour is judged only under exactly one piece: with none it is unset, and
                    // with several it is merely that of the last match.
                    miscoloured +=
                        under == 1 && glm::length(colour - game::colours::hex(owner.floor)) > 1e-4f;
                }
        EXPECT_EQ(fights, 0) << h.def->name;
        EXPECT_EQ(gaps, 0) << h.def->name;
        EXPECT_EQ(miscoloured, 0) << h.def->name;
    }
}
