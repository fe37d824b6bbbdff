/*
 * Builds single maps through LevelFixture and checks the parts of each that are special to it:
 * room lookup, the navigation graph, scattered props and scenery. In the graph, waypoints are
 * numbered from 100 and doors from 200 in the order of the map's definition, while room ids are
 * plain indices. Scenery is looked up among the house's children by position or shape, so moving a
 * piece in a map means changing its test as well. Only the corridor test builds props; the others
 * look at the static level alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/scene.h"
#include "game/level/maps.h"
#include "house_fixture.h"

using game::House;

namespace {

constexpr int SCHOOL = 1, PARK = 3, BEACH = 4, CAMP = 5, WINTER = 6;

// Takes a copy, so that connections can be compared whatever order the graph lists them in.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(HouseMaps, AnEnclosedRoomOwnsThePointsItSharesWithItsZone) {
    LevelFixture level(PARK);
    EXPECT_EQ(level.house->room_of({40, 0, 20}), 0);
    EXPECT_EQ(level.house->room_name({40, 0, 20}), "매점");
}

TEST(HouseMaps, ParkWaypointsFormAnOpenChain) {
    LevelFixture level(PARK);
    const auto& g = level.house->astar;
    EXPECT_TRUE(g.are_points_connected(100, 101));
    EXPECT_TRUE(g.are_points_connected(101, 102));
    // The ends stay unjoined, so a walker cannot cut from 102 back to 100.
    EXPECT_FALSE(g.are_points_connected(102, 100));
    const auto& doors = level.house->def->doors;
    const auto it =
        std::find_if(doors.begin(), doors.end(), [](auto& d) { return d.pos == glm::vec2(56, 4); });
    // Must hold before the door's id is worked out from its place in the list.
    ASSERT_NE(it, doors.end());
    // The door leads from room 7 to the last waypoint of the chain.
    EXPECT_EQ(sorted(g.connections(200 + static_cast<int>(it - doors.begin()))), (std::vector<int>{7, 102}));
}

TEST(HouseMaps, WinterWaypointIsReachedFromThreeDoorsOnly) {
    LevelFixture level(WINTER);
    const auto& g = level.house->astar;
    EXPECT_EQ(g.point_position(100), glm::vec3(0, 0.5f, 16));
    const auto joined = g.connections(100);
    EXPECT_EQ(joined.size(), 3u);
    // Ids from 200 up are doors, so neither a room nor another waypoint joins it directly.
    for (int id : joined) EXPECT_GE(id, 200);
}

TEST(HouseMaps, SchoolCorridorGetsAtMostOneScatteredProp) {
    LevelFixture level(SCHOOL);
    House& h = *level.house;
    const auto& rooms = h.def->rooms;
    const auto corridor = std::find_if(rooms.begin(), rooms.end(), [](auto& r) { return r.name == "복도"; });
    ASSERT_NE(corridor, rooms.end());
    const int index = static_cast<int>(corridor - rooms.begin());
    for (int64_t seed = 0; seed < 50; ++seed) {
        level.new_round(seed);
        int n = 0;
        // The map's fixed furniture fills the front of props; the scattered ones follow, so
        // counting starts after it.
        for (size_t i = h.def->furniture.size(); i < h.props.size(); ++i)
            n += h.room_of(h.props[i].pos) == index;
        EXPECT_LE(n, 1);
    }
}

// The mesh instances among the level's direct children, with their world-space centre.
std::vector<const tob::MeshInstance3D*> decos(const House& h) {
    // The pointers are borrowed from the house and last only as long as it does. Meshes hung below
    // a body are not direct children and stay out.
    std::vector<const tob::MeshInstance3D*> out;
    for (const auto& c : h.children())
        if (auto* m = dynamic_cast<const tob::MeshInstance3D*>(c.get())) out.push_back(m);
    return out;
}

TEST(HouseMaps, CampfireGlowsAndTheLakeIsWalkedAcross) {
    LevelFixture level(CAMP);
    const House& h = *level.house;
    int glowing = 0;
    for (const auto& c : h.children()) {
        auto* b = dynamic_cast<const tob::StaticBody3D*>(c.get());
        // Other bodies and shapes are passed over; each cylinder carries its mesh as first child.
        if (!b || b->shape().kind != tob::CollisionShape::Kind::Cylinder) continue;
        const auto* mesh = dynamic_cast<const tob::MeshInstance3D*>(b->child(0));
        ASSERT_NE(mesh, nullptr);
        const auto& m = *mesh->mesh->surfaces[0].material;
        if (m.emission_energy > 0) {
            ++glowing;
            EXPECT_FLOAT_EQ(m.emission_energy, 1.2f);
        }
        EXPECT_EQ(b->collision_layer(), game::LAYER_LEVEL);
    }
    EXPECT_EQ(glowing, 2);
    // The lake: a round plate of radius 13 with nothing to stop a walker on it.
    const auto plates = decos(h);
    const auto lake = std::find_if(plates.begin(), plates.end(),
                                   [](auto* m) { return m->position == glm::vec3(48, 0.07f, 38); });
    ASSERT_NE(lake, plates.end());
    // The width is twice the radius, 26.
    const tob::Aabb box = (*lake)->mesh->bounds();
    EXPECT_NEAR(box.size().x, 26.0f, 1e-3);
    // The ray runs at height 1 from x = 36 to x = 60, through the centre and ending a unit inside
    // the rim on both sides.
    EXPECT_FALSE(level.world.ray({48 - 12, 1, 38}, {48 + 12, 1, 38}, game::LAYER_PROPS | game::LAYER_LEVEL));
}

TEST(HouseMaps, BeachSeaLiesOutsideTheFence) {
    LevelFixture level(BEACH);
    const House& h = *level.house;
    const auto plates = decos(h);
    const auto sea =
        std::find_if(plates.begin(), plates.end(), [](auto* m) { return m->position.z == -75.0f; });
    ASSERT_NE(sea, plates.end());
    // bounds() is relative to the mesh's own origin, which is why the edge check below adds the
    // position.
    EXPECT_NEAR((*sea)->mesh->bounds().size().x, 420.0f, 1e-3);
    // Its landward edge does not reach past the fence on the near side.
    EXPECT_LE((*sea)->position.z + (*sea)->mesh->bounds().max.z, h.bounds.z + 1e-3f);
}

}  // namespace
