/*
 * Builds levels through LevelFixture and checks the props a House lays out from a map and a seed,
 * then the room and place queries that work on them. The tests rest on one order in h.props: the
 * map's furniture comes first, in definition order, and the scattered props follow, so
 * furniture.size() is the index where scatter begins. Props exist only after build_props or
 * new_round has run, and a later call replaces them together with their bodies. Layout positions
 * are compared exactly, because separate peers have to arrive at the same floats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/rng.h"
#include "game/catalog/props.h"
#include "game/level/maps.h"
#include "house_fixture.h"

using game::House;
using game::PropRecord;
namespace props = game::props;

namespace {

constexpr int MAPS = game::maps::MAP_COUNT;

// Points in the map definition are 2D and keep the world's z in their y, hence a.z - b.y. Height
// plays no part in spacing.
float ground_distance(glm::vec3 a, glm::vec2 b) {
    return std::hypot(a.x - b.x, a.z - b.y);
}
float ground_distance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(HouseProps, SameMapAndSeedGiveTheSameLayout) {
    for (int id = 0; id < MAPS; ++id) {
        LevelFixture a(id), b(id);
        a.house->build_props(777);
        b.house->build_props(777);
        // Stops here on a mismatch, because the loop below indexes both lists by the size of the
        // first.
        ASSERT_EQ(a.house->props.size(), b.house->props.size());
        for (size_t i = 0; i < a.house->props.size(); ++i) {
            EXPECT_EQ(a.house->props[i].type, b.house->props[i].type);
            EXPECT_EQ(a.house->props[i].pos, b.house->props[i].pos);
            EXPECT_EQ(a.house->props[i].yaw, b.house->props[i].yaw);
        }
        // Another seed moves the scatter but never the furniture.
        b.house->build_props(778);
        const size_t furniture = a.house->def->furniture.size();
        // A different count already proves that the scatter changed; with equal counts, at least
        // one scattered position has to differ.
        bool moved = a.house->props.size() != b.house->props.size();
        // Two seeds can scatter different numbers of props, so only indices present in both lists
        // are compared.
        for (size_t i = 0; i < std::min(a.house->props.size(), b.house->props.size()); ++i) {
            if (i < furniture)
                EXPECT_EQ(a.house->props[i].pos, b.house->props[i].pos);
            else
                moved = moved || a.house->props[i].pos != b.house->props[i].pos;
        }
        EXPECT_TRUE(moved) << a.house->def->name;
    }
}

// The literals carry up to nine significant digits, enough to name exactly one float, so they are
// compared without a tolerance. There is no y because the test expects exactly 0.
struct Pinned {
    int type;
    float x, z, yaw;
};
// count (furniture included) and first_scattered give a readable hint of what changed; the
// fingerprint catches a change in a later record that those two miss.
struct MapPins {
    int map;
    size_t count;
    std::vector<Pinned> first_scattered;
    uint64_t all;  // fingerprint of every record
};

// FNV-1a over the exact bits of every record's type, position and yaw, in order.
uint64_t fingerprint(const std::vector<PropRecord>& props) {
    // The pinned hashes depend on this start value and on the multiplier below: changing either
    // means recomputing all of them.
    uint64_t h = 1469598103934665603ull;
    // Takes the low byte first by shifting instead of reading memory, so hosts of either byte
    // order get the same hash: 0x01020304 goes in as 04, 03, 02, 01.
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    // Each step builds on the hash so far, so swapping two different records changes the result
    // even though the same props stand in the same places.
    for (const PropRecord& p : props) {
        mix(uint32_t(p.type));
        // Hashing bits is stricter than ==, since 0.0 and -0.0 compare equal but hash differently.
        // Height is not mixed in; the pin test checks it on the first scattered props.
        mix(std::bit_cast<uint32_t>(p.pos.x));
        mix(std::bit_cast<uint32_t>(p.pos.z));
        mix(std::bit_cast<uint32_t>(p.yaw));
    }
    return h;
}

// Seed 12345: what every peer must build. A change here moves props on some peers and not others
// unless every peer updates at once.
TEST(HouseProps, LayoutOfSeed12345IsPinned) {
    // Each entry holds the map id, the total prop count, the first three scattered props as type,
    // x, z and yaw in radians, and the hash.
    const MapPins pins[] = {
        {0,
         79,
         {{0, -43.8366508f, -10.1687775f, 4.1888299f},
          {18, -36.5062714f, -9.80286503f, 0.701566279f},
          {5, -14.5923843f, -12.9207869f, 3.55193853f}},
         0xd100a3c0c80518bull},
        {1,
         106,
         {{11, -26.4092903f, -11.1394806f, 3.89669991f},
          {0, -26.4669342f, -35.8480377f, 5.2784481f},
          {5, -39.3276062f, -15.3101368f, 3.84912372f}},
         0x38b8610ed35834b9ull},
        {2,
         88,
         {{28, -44.3588448f, -4.38932228f, 6.11388016f},
          {7, 0.0628144741f, -4.57803535f, 3.38686776f},
          {27, 7.32181883f, -9.86374378f, 1.75327492f}},
         0xc59f85b08a58b71eull},
        {3,
         87,
         {{17, 33.2738991f, 13.6961937f, 2.84367824f},
          {11, -47.762394f, 9.95035267f, 2.27400565f},
          {12, -26.8084698f, -34.1822853f, 4.84776068f}},
         0x127c875477f1779ull},
        {4,
         66,
         {{50, -31.4519348f, 37.0613556f, 6.11422348f},
          {12, 32.7850914f, 36.8073006f, 3.12993526f},
          {12, -47.0452805f, -26.7747307f, 1.3535527f}},
         0xed1529ba99a3478aull},
        {5,
         64,
         {{5, -49.9373894f, -19.8178501f, 2.98175979f},
          {73, -3.87496591f, -36.2496147f, 2.45294571f},
          {39, -14.4873829f, -33.4596062f, 4.9630909f}},
         0x2793479ec4b6ef2ull},
        {6,
         56,
         {{63, -45.5382805f, 27.4421425f, 3.89669991f},
          {12, -19.642189f, -41.7351379f, 5.53778124f},
          {57, -10.2466831f, 33.6961327f, 0.761251092f}},
         0xd2ac76c8eb95f605ull},
        {7,
         68,
         {{68, -19.7834949f, -49.8555107f, 2.84367824f},
          {16, -19.0380459f, -35.3764763f, 3.31380153f},
          {68, -17.9694786f, -46.3003654f, 1.88131738f}},
         0x3023e84659df7d28ull},
        {8,
         68,
         {{11, 39.6936951f, 19.2144642f, 4.1888299f},
          {11, 42.2032547f, 32.4988251f, 1.52204895f},
          {28, 46.8510857f, -16.9530163f, 1.17711234f}},
         0xccf16074d3bfa564ull},
    };
    for (const auto& m : pins) {
        LevelFixture level(m.map);
        House& h = *level.house;
        h.build_props(12345);
        // A wrong count does not end the test, so the first scattered props are still compared and
        // can show where the layouts part.
        EXPECT_EQ(h.props.size(), m.count) << h.def->name;
        const size_t first = h.def->furniture.size();
        ASSERT_GE(h.props.size(), first + m.first_scattered.size()) << h.def->name;
        for (size_t i = 0; i < m.first_scattered.size(); ++i) {
            const PropRecord& got = h.props[first + i];
            const Pinned& want = m.first_scattered[i];
            EXPECT_EQ(got.type, want.type) << h.def->name << " #" << i;
            EXPECT_EQ(got.pos, glm::vec3(want.x, 0, want.z)) << h.def->name << " #" << i;
            EXPECT_EQ(got.yaw, want.yaw) << h.def->name << " #" << i;
        }
        // On a mismatch the message prints the new hash in hex, the form the table uses, for when
        // a layout is changed on purpose.
        EXPECT_EQ(fingerprint(h.props), m.all) << h.def->name << " 0x" << std::hex << fingerprint(h.props);
    }
}

// Whether a prop's footprint (its model's box, turned by its yaw) reaches into the wall's box.
bool crosses(const PropRecord& p, const game::maps::Wall& w) {
    const glm::vec3 size = game::props::size(p.type);
    const float c = std::cos(p.yaw), s = std::sin(p.yaw);
    // The wall's box: one unit thick, half a unit past both ends.
    const bool along_x = w.axis == game::maps::Axis::z;
    const glm::vec2 centre =
        along_x ? glm::vec2((w.from + w.to) / 2, w.coord) : glm::vec2(w.coord, (w.from + w.to) / 2);
    const glm::vec2 half =
        along_x ? glm::vec2((w.to - w.from) / 2 + 0.5f, 0.5f) : glm::vec2(0.5f, (w.to - w.from) / 2 + 0.5f);
    // Separating axes: the wall's two and the prop's two.
    const glm::vec2 axes[4] = {{1, 0}, {0, 1}, {c, -s}, {s, c}};
    const glm::vec2 d(p.pos.x - centre.x, p.pos.z - centre.y);
    for (const glm::vec2& ax : axes) {
        // Half the length of the prop's shadow on this axis. All four axes have unit length, so no
        // scaling is needed. At yaw 0 the prop's own axes are (1, 0) and (0, 1), and on x this is
        // just size.x / 2.
        const float prop_r =
            size.x / 2 * std::abs(glm::dot(ax, axes[2])) + size.z / 2 * std::abs(glm::dot(ax, axes[3]));
        const float wall_r = half.x * std::abs(ax.x) + half.y * std::abs(ax.y);
        // One axis with a gap is enough to prove the boxes apart. Because of >=, a prop that only
        // touches the wall does not count as crossing.
        if (std::abs(glm::dot(d, ax)) >= prop_r + wall_r) return false;
    }
    return true;
}

// Scattered props stay out of the walls of enclosed rooms (which would also give away the fakes
// beside them), on every map, for many seeds.
TEST(HouseProps, ScatteredPropsNeverCrossAWall) {
    for (int m = 0; m < game::maps::count(); ++m) {
        LevelFixture level(m);
        House& h = *level.house;
        // Hits are summed over all seeds, so a broken rule gives one failure per map instead of a
        // flood.
        int crossing = 0;
        for (int64_t seed = 0; seed < 100; ++seed) {
            h.build_props(seed);
            // Furniture is left out: it stands where the map definition puts it, and the rule is
            // for scatter.
            for (size_t i = h.def->furniture.size(); i < h.props.size(); ++i)
                for (const auto& w : h.def->walls) crossing += crosses(h.props[i], w);
        }
        EXPECT_EQ(crossing, 0) << h.def->name;
    }
}

TEST(HouseProps, HomeStartsWithItsFurnitureThenBoundedScatter) {
    LevelFixture level(0);
    House& h = *level.house;
    for (int64_t seed : {0, 1, 12345, 999999}) {
        level.new_round(seed);
        const auto& furniture = h.def->furniture;
        ASSERT_EQ(furniture.size(), 52u);
        ASSERT_GE(h.props.size(), 52u);
        for (size_t i = 0; i < furniture.size(); ++i) {
            EXPECT_EQ(h.props[i].type, furniture[i].type);
            EXPECT_EQ(h.props[i].pos, glm::vec3(furniture[i].x, 0, furniture[i].z));
            // The map definition gives yaw in degrees, the record holds radians.
            EXPECT_FLOAT_EQ(h.props[i].yaw, glm::radians(furniture[i].yaw));
        }
        std::vector<int> per_room(h.def->rooms.size(), 0);
        int yard = 0;
        for (size_t i = furniture.size(); i < h.props.size(); ++i) {
            const int r = h.room_of(h.props[i].pos);
            // room_of returns -1 for a point in no room, which on this map means the yard.
            if (r < 0)
                ++yard;
            else
                ++per_room[static_cast<size_t>(r)];
        }
        // These are upper limits, so an empty scatter would pass them; the size check below rules
        // that out by asking for more than 62 props, at least 11 of them scattered.
        for (int n : per_room) EXPECT_LE(n, 4);
        EXPECT_LE(yard, 12);
        EXPECT_GT(h.props.size(), 52u + 10u) << "seed " << seed;
        const std::vector<int> first = {props::SOFA,  props::TV,    props::SHELF, props::LAMP,
                                        props::PLANT, props::TABLE, props::CHAIR, props::CLOCK};
        // std::equal reads as many elements as the expected list has, so types_present must be at
        // least that long.
        ASSERT_GE(h.types_present.size(), first.size());
        EXPECT_TRUE(std::equal(first.begin(), first.end(), h.types_present.begin()));
        // A count of exactly 1 covers two rules at once: no placed type is missing from
        // types_present and none is listed twice.
        for (const auto& p : h.props)
            EXPECT_EQ(std::count(h.types_present.begin(), h.types_present.end(), p.type), 1);
    }
}

TEST(HouseProps, PropBodiesStandOnTheirFootprint) {
    LevelFixture level(0);
    House& h = *level.house;
    h.build_props(5);
    ASSERT_EQ(h.props_container()->child_count(), h.props.size());
    for (const PropRecord& p : h.props) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->collision_layer(), game::LAYER_PROPS);
        EXPECT_EQ(p.node->collision_mask(), 0u);
        EXPECT_EQ(p.node->position, p.pos);
        EXPECT_FLOAT_EQ(p.node->rotation.y, p.yaw);
        EXPECT_FLOAT_EQ(p.radius, props::radius(p.type));
        const glm::vec3 cs = props::collide_size(p.type);
        EXPECT_EQ(p.node->shape().size, cs);
        // The offset lifts the box by half its height, so its bottom rests at the node's own
        // height: a box 3 tall gets 1.5 and spans 0 to 3.
        EXPECT_EQ(p.node->shape().offset, glm::vec3(0, cs.y / 2, 0));
        EXPECT_TRUE(p.node->in_world());
    }
    // A rebuild replaces them; the old bodies go at the end of the frame.
    const size_t level_bodies = level.world.body_count() - h.props.size();
    // Deletion is deferred, so this pointer may still be read after build_props, but not after the
    // step below, which frees the body.
    const tob::StaticBody3D* old = h.props.front().node;
    h.build_props(6);
    EXPECT_TRUE(old->is_queued_for_deletion());
    level.tree.step(1.0 / 60);
    EXPECT_EQ(h.props_container()->child_count(), h.props.size());
    EXPECT_EQ(level.world.body_count(), level_bodies + h.props.size());
}

// The spacing rules hold for every scattered prop, on every map, whatever the seed.
TEST(HouseProps, ScatterKeepsClearOfCentresDoorsSolidsAndOtherProps) {
    for (int id = 0; id < MAPS; ++id) {
        LevelFixture level(id);
        House& h = *level.house;
        const auto& def = *h.def;
        for (int64_t seed = 0; seed < 40; ++seed) {
            level.new_round(seed * 7919);
            for (size_t i = def.furniture.size(); i < h.props.size(); ++i) {
                const PropRecord& p = h.props[i];
                // Each distance below is increased by the prop's radius, so the limits measure
                // free space from its edge. Only the bounds check looks at the centre alone.
                const float r = p.radius;
                const int room = h.room_of(p.pos);
                if (room >= 0) {
                    // Leaves room for random_place, which strays up to 3 from a room centre on
                    // each axis, 4.24 at a corner: that is still over 1.7 from the edge of a prop
                    // scattered in that room.
                    EXPECT_GE(ground_distance(p.pos, h._room_center(room)), 6 + r) << def.name;
                } else {
                    for (const auto& w : def.yard) EXPECT_GE(ground_distance(p.pos, w), 5 + r) << def.name;
                    if (!def.building.empty()) {
                        const auto& b = def.building;
                        // The building grown by 2 + r on every side. For a building from x = -48
                        // to 48 and a radius of 1, yard props are kept out from -51 to 51.
                        const bool inside = p.pos.x >= b.x - 2 - r && p.pos.x < b.x + b.width + 2 + r &&
                                            p.pos.z >= b.z - 2 - r && p.pos.z < b.z + b.depth + 2 + r;
                        EXPECT_FALSE(inside) << def.name;
                    }
                }
                for (const auto& d : def.doors)
                    EXPECT_GE(ground_distance(p.pos, d.pos), 6.5f + r) << def.name;
                // Measured from the solid's centre, not its edge, so the free space beside a large
                // solid is less than 8.
                for (const auto& s : def.solids)
                    EXPECT_GE(ground_distance(p.pos, glm::vec3(s.centre)), 8 + r) << def.name;
                // Starting at 0 includes the furniture, and stopping before i checks each pair
                // once. Radii of 2 and 1.5 need centres at least 4.5 apart.
                for (size_t j = 0; j < i; ++j)
                    EXPECT_GE(ground_distance(p.pos, h.props[j].pos), r + h.props[j].radius + 1) << def.name;
                EXPECT_TRUE(def.bounds.has(p.pos.x, p.pos.z)) << def.name;
            }
        }
    }
}

TEST(HouseProps, RoomQuotasFollowTheirOverrides) {
    for (int id = 0; id < MAPS; ++id) {
        LevelFixture level(id);
        House& h = *level.house;
        const auto& def = *h.def;
        for (int64_t seed = 0; seed < 20; ++seed) {
            level.new_round(seed);
            std::vector<int> per_room(def.rooms.size(), 0);
            for (size_t i = def.furniture.size(); i < h.props.size(); ++i) {
                // Where rooms overlap, a prop counts toward the first room in the list that
                // contains it.
                const int r = h.room_of(h.props[i].pos);
                if (r >= 0) ++per_room[static_cast<size_t>(r)];
                // Maps without a building have no yard scatter at all.
                if (def.building.empty()) {
                    EXPECT_GE(r, 0) << def.name;
                }
            }
            for (size_t r = 0; r < def.rooms.size(); ++r) {
                // room_n overrides the quota by room name; a room without an entry falls back to
                // scatter_in_n. The quota is a ceiling, so fewer props are fine.
                auto q = def.room_n.find(def.rooms[r].name);
                EXPECT_LE(per_room[r], q != def.room_n.end() ? q->second : def.scatter_in_n)
                    << def.name << " " << def.rooms[r].name;
            }
        }
    }
}

TEST(HouseQueries, RoomOfTakesTheFirstRoomAndFarEdgesAreOutside) {
    LevelFixture level(0);
    const House& h = *level.house;
    EXPECT_EQ(h.room_of({0, 0, -18}), 1);
    EXPECT_EQ(h.room_name({0, 0, -18}), "부엌");
    // The near edges belong to a room and the far edges do not: the corner (-48, -36) is in room
    // 0, while x = 48 is in none.
    EXPECT_EQ(h.room_of({-48, 0, -36}), 0);
    EXPECT_EQ(h.room_of({48, 0, 0}), -1);
    // A point in no room gets the name for the yard instead of an empty one.
    EXPECT_EQ(h.room_name({-57, 0, 45}), "마당");
    // Height is ignored: y = 7 still finds the child's room here and the bedroom below.
    EXPECT_EQ(h.room_name({-10, 7, 20}), "아이방");
    EXPECT_EQ(h.room_name({-20, 7, 20}), "침실");
}

TEST(HouseQueries, PropsInAreaIsTheWholeRoomOrTheNearbyYard) {
    LevelFixture level(0);
    House& h = *level.house;
    h.build_props(12345);
    // From the living room corner: every living room prop, however far, and nothing else.
    const auto living = h.props_in_area({-46, 0, -34}, 1.0f);
    size_t expected = 0;
    for (const auto& p : h.props) expected += h.room_of(p.pos) == 0 ? 1 : 0;
    ASSERT_EQ(living.size(), expected);
    for (const auto& p : living) EXPECT_EQ(h.room_of(p.pos), 0);
    // The radius passed in was 1, so a result over 30 units away shows that indoors the room
    // decides and not the radius.
    EXPECT_TRUE(std::any_of(living.begin(), living.end(), [](const PropRecord& p) {
        return glm::distance(p.pos, glm::vec3(-46, 0, -34)) > 30;
    }));
    // From the yard by the car at (42, -46): yard props within the radius only, in props order.
    const glm::vec3 at(42, 0, -44);
    const auto yard = h.props_in_area(at, 10.0f);
    // Without this, an empty result would pass the loop below unchecked.
    ASSERT_FALSE(yard.empty());
    size_t last = 0;
    for (const auto& p : yard) {
        EXPECT_EQ(h.room_of(p.pos), -1);
        EXPECT_LE(glm::distance(p.pos, at), 10.0f);
        // Matched by node, which is unique to a prop, while types repeat.
        const auto it =
            std::find_if(h.props.begin(), h.props.end(), [&](auto& q) { return q.node == p.node; });
        const size_t index = static_cast<size_t>(it - h.props.begin());
        EXPECT_GE(index, last);
        last = index;
    }
    EXPECT_TRUE(
        std::any_of(yard.begin(), yard.end(), [](const PropRecord& p) { return p.type == props::CAR; }));
}

TEST(HouseQueries, RandomPlacesAreNearRoomCentresOrWaypoints) {
    for (int id = 0; id < MAPS; ++id) {
        LevelFixture level(id);
        const House& h = *level.house;
        // Seeded from the map id, so a failure comes back on every run.
        tob::Pcg32 rng(static_cast<uint64_t>(id));
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 p = h.random_place(rng);
            EXPECT_EQ(p.y, 0.5f);
            bool near_centre = false;
            for (size_t r = 0; r < h.def->rooms.size(); ++r) {
                const glm::vec2 c = h._room_center(static_cast<int>(r));
                near_centre = near_centre || (std::abs(p.x - c.x) <= 3 && std::abs(p.z - c.y) <= 3);
            }
            bool waypoint = false;
            // Waypoints are returned without any shift, so exact equality is right here, unlike
            // for room centres.
            for (const auto& w : h.def->yard) waypoint = waypoint || (p.x == w.x && p.z == w.y);
            EXPECT_TRUE(near_centre || waypoint) << h.def->name;
            if (h.def->yard.empty()) {
                EXPECT_TRUE(near_centre);
            }
        }
    }
}

// A long prop turned a quarter: its box runs along z now, so a disc beside its old long side is
// clear and one at its new ends is not.
TEST(HouseQueries, OverlapsPropFollowsThePropsTurn) {
    LevelFixture level(0);
    House& h = *level.house;
    // Leaves the hand-made bench as the only record. Its node is null, so overlaps_prop has to
    // answer from the record alone.
    h.props.clear();
    const int bench = game::props::BENCH;
    // The larger of model and collision box on each axis, the extent the probes below are measured
    // from.
    const glm::vec3 half = glm::max(game::props::size(bench), game::props::collide_size(bench)) * 0.5f;
    // The bench must be clearly longer than it is wide, or the first two probes could not tell a
    // turned box from an unturned one.
    ASSERT_GT(half.x, half.z + 1.0f);
    h.props.push_back({bench, {0, 0, 0}, float(M_PI / 2.0), game::props::radius(bench), nullptr});
    EXPECT_FALSE(h.overlaps_prop({half.x - 0.2f, 0, 0}, 0.1f));
    EXPECT_TRUE(h.overlaps_prop({0, 0, half.x - 0.2f}, 0.1f));
    // The disc's centre is 0.5 from the turned bench's side, so a radius of 0.6 reaches it and 0.4
    // below does not.
    EXPECT_TRUE(h.overlaps_prop({half.z + 0.5f, 0, 0}, 0.6f));
    EXPECT_FALSE(h.overlaps_prop({half.z + 0.5f, 0, 0}, 0.4f));
}

}  // namespace
