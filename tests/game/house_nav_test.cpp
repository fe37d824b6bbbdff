#include <gtest/gtest.h>

#include <algorithm>

#include "game/catalog/props.h"
#include "game/level/ground_box.h"
#include "game/level/maps.h"
#include "game/pawns/player_local.h"
#include "house_fixture.h"

using game::House;

namespace {

// How close a walk along the points from `from` comes to the collision box of a prop or to the
// square of a round obstacle, sampled every tenth of a unit.
float closest_approach(const House& h, glm::vec3 from, const std::vector<glm::vec3>& points,
                       const std::vector<game::RoundObstacle>& others) {
    float closest = 1e9f;
    for (const glm::vec3& to : points) {
        const int steps = int(glm::distance(from, to) * 10.0f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec3 q = glm::mix(from, to, float(i) / float(steps));
            for (const game::PropRecord& r : h.props) {
                const glm::vec3 s = game::props::collide_size(r.type);
                const game::GroundBox box({r.pos.x, r.pos.z}, glm::vec2(s.x, s.z) * 0.5f, r.yaw);
                closest = std::min(closest, box.distance({q.x, q.z}));
            }
            for (const game::RoundObstacle& o : others)
                closest = std::min(closest,
                                   game::GroundBox(o.centre, glm::vec2(o.radius), 0.0f).distance({q.x, q.z}));
        }
        from = to;
    }
    return closest;
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(HouseNav, HomeGraphHasRoomsARingAndDoors) {
    LevelFixture level(0);
    const auto& g = level.house->astar;
    EXPECT_EQ(g.point_count(), 26u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(g.are_points_connected(100 + k, 100 + (k + 1) % 10)) << k;
    }
    EXPECT_EQ(g.point_position(200), glm::vec3(-24, 0.5f, -36));
    EXPECT_EQ(sorted(g.connections(200)), (std::vector<int>{0, 101}));
    EXPECT_EQ(g.point_position(0), glm::vec3(-24, 0.5f, -18));
    // Rooms meet only through doors.
    for (int a = 0; a < 5; ++a)
        for (int b : g.connections(a)) EXPECT_GE(b, 200);
    EXPECT_EQ(sorted(g.connections(3)), (std::vector<int>{201, 205, 206, 209, 210}));
}

TEST(HouseNav, AShortClearTripGoesStraight) {
    LevelFixture level(0);
    const House& h = *level.house;
    const glm::vec3 to(-30, 0.5f, -10);
    EXPECT_EQ(h.path({-20, 0.5f, -25}, to), std::vector<glm::vec3>{to});
}

TEST(HouseNav, TheSameDistanceThroughAWallGoesThroughTheDoors) {
    LevelFixture level(0);
    const House& h = *level.house;
    // Living room to bedroom, 10 apart across the middle wall at z = 0 (door 204 at x = -32).
    const glm::vec3 from(-40, 0.5f, -5), to(-40, 0.5f, 5);
    ASSERT_FALSE(h._walk_line_clear(from, to));
    const auto p = h.path(from, to);
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p.back(), to);
    EXPECT_NE(std::find(p.begin(), p.end(), h.astar.point_position(204)), p.end());
    // Every leg of the walk is in clear sight.
    glm::vec3 at = from;
    for (const auto& q : p) {
        EXPECT_TRUE(h._walk_line_clear(at, q));
        at = q;
    }
}

TEST(HouseNav, LongTripsInSightStillUseTheGraph) {
    LevelFixture level(0);
    const House& h = *level.house;
    // Along the yard's west side: clear sight but 90 long.
    const glm::vec3 from(-60, 0.5f, -45), to(-60, 0.5f, 45);
    ASSERT_TRUE(h._walk_line_clear(from, to));
    const auto p = h.path(from, to);
    EXPECT_GT(p.size(), 1u);
    EXPECT_EQ(p.front(), h.astar.point_position(100));
}

// Past something in the way the walk goes around it at more than an avatar's radius: across the
// living room, 28 apart in clear sight, also where props stand too close together to pass between;
// and from the living room into the bedroom through a door where a disguised pawn stands.
TEST(HouseNav, ATripPastPropsOrDisguisedPawnsGoesAroundThem) {
    using namespace game::props;
    const glm::vec3 west(-38, 0.5f, -18), east(-10, 0.5f, -18);
    const glm::vec3 living(-40, 0.5f, -5), bedroom(-40, 0.5f, 5);
    auto prop = [](int t, float x, float z, float yaw) {
        return game::PropRecord{t, {x, 0.0f, z}, yaw, radius(t), nullptr};
    };
    struct Case {
        const char* what;
        glm::vec3 from, to;
        std::vector<game::PropRecord> props;
        std::vector<game::RoundObstacle> others;
    } cases[] = {
        {"a sofa across", west, east, {prop(SOFA, -24, -18, 0.0f)}, {}},
        {"a turned shelf", west, east, {prop(SHELF, -24, -17, 0.7f)}, {}},
        // A chair a unit from each side of a table: nobody fits between them.
        {"a table among chairs",
         west,
         east,
         {prop(TABLE, -24, -18, 0.0f), prop(CHAIR, -24, -22.6f, 0.0f), prop(CHAIR, -24, -13.4f, 3.14f),
          prop(CHAIR, -29.95f, -18, 1.57f), prop(CHAIR, -18.05f, -18, -1.57f)},
         {}},
        {"a disguised pawn", west, east, {}, {{{-24.0f, -18.5f}, 2.4f}}},
        {"a disguised pawn in the door", living, bedroom, {}, {{{-32.0f, 0.0f}, 1.5f}}},
    };
    const float avatar = game::PlayerLocal::shape_for(-1).radius;
    for (const Case& c : cases) {
        LevelFixture level(0);
        House& h = *level.house;
        h.props = c.props;
        const auto p = h.path(c.from, c.to, c.others);
        ASSERT_FALSE(p.empty()) << c.what;
        EXPECT_EQ(p.back(), c.to) << c.what;
        EXPECT_GT(closest_approach(h, c.from, p, c.others), avatar) << c.what;
        glm::vec3 at = c.from;
        for (const auto& q : p) {
            EXPECT_TRUE(h._walk_line_clear(at, q)) << c.what;
            at = q;
        }
    }
}

TEST(HouseNav, NodeOfPrefersTheNearestNodeInSight) {
    LevelFixture level(0);
    const House& h = *level.house;
    EXPECT_EQ(h._node_of({-32, 0.5f, 3}), 204);
    EXPECT_EQ(h._node_of({-60, 0.5f, -50}), 100);
    // In the living room's south-west corner waypoint 100 is nearest but behind the wall: the
    // front door is the nearest node in sight.
    EXPECT_EQ(h._node_of({-46, 0.5f, -30}), 200);
    // Outside the fence nothing is in sight: the nearest node it is.
    EXPECT_EQ(h._node_of({-70, 0.5f, 0}), 109);
}

TEST(HouseNav, EveryLineCountsAsClearOutsideALiveScene) {
    tob::CollisionWorld world;
    House h(world);
    h.build_static(0);
    EXPECT_TRUE(h._walk_line_clear({-40, 0, -5}, {-40, 0, 5}));
}

// Every room of every map can be walked to from where the hiders and the seekers start.
TEST(HouseNav, EveryRoomIsReachableFromBothSpawns) {
    for (int id = 0; id < game::maps::MAP_COUNT; ++id) {
        LevelFixture level(id);
        const House& h = *level.house;
        const auto& def = *h.def;
        const glm::vec3 starts[] = {{def.hider_spawn.x, 0.5f, def.hider_spawn.y},
                                    {def.seeker_spawn.x, 0.5f, def.seeker_spawn.y}};
        for (const glm::vec3& from : starts) {
            const int a = h._node_of(from);
            ASSERT_GE(a, 0);
            EXPECT_TRUE(h._walk_line_clear(from, h.astar.point_position(a))) << def.name;
            for (size_t r = 0; r < def.rooms.size(); ++r) {
                const glm::vec2 c = h._room_center(static_cast<int>(r));
                const glm::vec3 to(c.x, 0.5f, c.y);
                const auto p = h.path(from, to);
                ASSERT_FALSE(p.empty());
                EXPECT_EQ(p.back(), to);
                glm::vec3 at = from;
                for (const auto& q : p) {
                    EXPECT_TRUE(h._walk_line_clear(at, q))
                        << def.name << ": to " << def.rooms[r].name << ", blocked leg ending at " << q.x
                        << ", " << q.z;
                    at = q;
                }
            }
        }
    }
}

}  // namespace
