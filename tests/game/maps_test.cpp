/*
 * Checks the map table as data: fixed values per map, and geometric rules that hold for the
 * parameterised maps. The MapTable tests run once per map id and compare the map with its row in
 * expected(), or test its rooms, walls, doors and furniture with small ground-plane helpers. The
 * plain tests after them cover id wrapping, rectangle edges and details of single maps. Ground
 * points are vec2 values whose y holds the world's z, and room and waypoint numbers are positions
 * in the map's lists, so list order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/catalog/props.h"
#include "game/level/maps.h"

namespace maps = game::maps;
using namespace game::props;
using maps::Axis;
using maps::MapDef;
using maps::Rect;

namespace {

// Full width of a door gap along the wall, measured between the wall coordinates before the pieces
// reach past their ends.
constexpr float DOOR_W = 8.0f;

// What every map must keep: its scalars, names, pools, colours and list sizes.
struct Expect {
    const char* name;
    std::optional<std::string> sky;
    Rect bounds;
    Rect building;
    float wall_h;
    glm::vec2 hider_spawn;
    glm::vec2 seeker_spawn;
    std::vector<std::string> rooms;
    int walls;
    // The door gaps of all walls added up. This differs from doors, since a door entry can also
    // join two areas where there is no wall.
    int gaps;
    int doors;
    int yard;
    int furniture;
    int solids;
    int decos;
    int scatter_in_n;
    // Scatter counts for single rooms by name; a room not listed here uses scatter_in_n.
    std::map<std::string, int> room_n;
    int scatter_out_n;
    std::vector<int> scatter_in;
    std::vector<int> scatter_out;
    std::string ground, wall, trim, fence;
};

// clang-format off
const std::vector<Expect>& expected() {
    // Rows are in map id order, because MapTable uses one number for both get_map() and this
    // table. A map added in the middle needs its row at the same position.
    static const std::vector<Expect> all = {
        {"집", std::nullopt, {-66, -54, 132, 108}, {-48, -36, 96, 72}, 12, {-24, -18}, {-57, 45},
         {"거실", "부엌", "침실", "아이방", "욕실"},
         8, 11, 11, 10, 52, 0, 1, 4, {}, 12,
         {BOX, BALL, PLANT, TRASH, BLOCK, TEDDY, LAMP, BARREL, CHAIR, BIG_BOX, GLOBE, MILK},
         {BUSH, BUSH, CONE, BARREL, BOX, BALL, BIG_BOX, ROCK, MUSHROOM, BENCH},
         "6abf4b", "efe3c8", "a1887f", "8d6e63"},
        {"학교", std::nullopt, {-74, -58, 148, 116}, {-56, -40, 112, 80}, 13, {-8, 0}, {-65, -49},
         {"1반 교실", "2반 교실", "음악실", "복도", "체육관", "도서관"},
         9, 9, 9, 9, 78, 0, 2, 3, {{"복도", 1}}, 12,
         {BOX, BALL, PLANT, TRASH, CHAIR, GLOBE, BLOCK, DESK, CONE, TEDDY},
         {BUSH, CONE, BALL, ROCK, MUSHROOM, TRASH, BOX, BENCH},
         "7cb342", "fff3e0", "8d6e63", "455a64"},
        {"마트", std::nullopt, {-70, -56, 140, 112}, {-50, -36, 100, 72}, 13, {-12, 6}, {-62, -49},
         {"매장", "창고", "입구", "직원실"},
         8, 7, 7, 9, 65, 0, 3, 4, {{"직원실", 1}}, 10,
         {BOX, CRATE, MELON, MILK, CART, PLANT, TRASH, BIG_BOX, BARREL, CONE, BALL},
         {CONE, CART, BUSH, BARREL, BOX, HYDRANT, TRASH},
         "8a9a8a", "f5f5f5", "1e88e5", "616161"},
        {"공원", std::nullopt, {-70, -56, 140, 112}, {}, 10, {0, -12}, {-64, 50},
         {"매점", "화장실", "놀이터", "분수 광장", "피크닉장", "숲", "정원", "매점 앞"},
         8, 2, 10, 3, 67, 4, 5, 3, {{"매점", 1}, {"화장실", 1}}, 0,
         {BALL, CONE, MUSHROOM, ROCK, BUSH, PLANT, TRASH, BOX, MELON, BENCH},
         {},
         "8bc34a", "ffe0b2", "8d6e63", "6d4c41"},
        {"해변", "beach", {-70, -40, 140, 96}, {}, 9, {0, 9}, {-64, 52},
         {"해변 가게", "탈의실", "서쪽 모래사장", "동쪽 모래사장", "파라솔 거리", "산책로"},
         8, 2, 7, 0, 52, 0, 3, 3, {{"해변 가게", 1}, {"탈의실", 1}}, 0,
         {BALL, SWIMRING, COOLER, SANDCASTLE, SURFBOARD, DECKCHAIR, BOX, TRASH, CONE, BUCKET},
         {},
         "e3c98a", "4fc3f7", "ffffff", "e0c9a6"},
        {"캠핑장", "sunset", {-70, -56, 140, 112}, {}, 9, {35, -14}, {-64, 50},
         {"관리소", "텐트촌", "모닥불", "깊은 숲", "호숫가"},
         4, 1, 5, 0, 51, 3, 3, 3, {{"관리소", 1}}, 0,
         {STUMP, LOG, ROCK, MUSHROOM, BUSH, LANTERN, BACKPACK, COOLER, BOX, BUCKET},
         {},
         "6b8e3a", "8d6e63", "4e342e", "5d4037"},
        {"겨울 마을", "snow", {-70, -56, 140, 112}, {}, 9, {0, -12}, {-64, -50},
         {"통나무집", "빵집", "선물가게", "마을 광장", "눈 언덕", "스케이트장"},
         12, 3, 7, 1, 44, 0, 2, 3, {{"통나무집", 1}, {"빵집", 1}, {"선물가게", 1}}, 0,
         {SNOWMAN, SNOWPILE, GIFT, SLED, PINE, BOX, BALL, LANTERN, TEDDY},
         {},
         "eef3f7", "8d6e63", "4e342e", "6d4c41"},
        {"농장", "day", {-70, -56, 140, 112}, {}, 11, {4, -8}, {-64, 52},
         {"헛간", "닭장", "농가", "농장 마당", "호박밭", "과수원"},
         12, 4, 7, 0, 52, 0, 5, 3, {{"닭장", 1}}, 0,
         {HAYBALE, PUMPKIN, CHICKEN, BUCKET, BARREL, CRATE, BOX, BUSH, ROCK},
         {},
         "8bc34a", "c62828", "fafafa", "8d6e63"},
        {"우주 정거장", "space", {-60, -46, 120, 92}, {}, 12, {0, 10}, {-50, -7},
         {"조종실", "연구실", "식물원", "중앙 통로", "숙소", "식당", "화물칸"},
         10, 8, 8, 0, 49, 0, 2, 3, {{"중앙 통로", 1}}, 0,
         {OXYGEN, BOX, CRATE, ALIEN_PLANT, BACKPACK, BALL, TRASH, BIG_BOX, CHAIR, LANTERN},
         {},
         "1c232b", "b0bec5", "00bcd4", "37474f"},
    };
    return all;
}
// clang-format on

bool same_rect(const Rect& a, const Rect& b) {
    // Exact comparison works because the rectangles are written in whole units, which a float
    // holds without rounding.
    return a.x == b.x && a.z == b.z && a.width == b.width && a.depth == b.depth;
}

bool inside(const Rect& inner, const Rect& outer) {
    // Shared edges count as inside, so a rectangle lies inside an equal one.
    return inner.x >= outer.x && inner.z >= outer.z && inner.x + inner.width <= outer.x + outer.width &&
           inner.z + inner.depth <= outer.z + outer.depth;
}

bool overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    // Neighbouring rooms depend on this.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.z < b.z + b.depth && b.z < a.z + a.depth;
}

glm::vec2 centre_of(const maps::Room& r) {
    // A room may name its own centre point; without one, the middle of its rectangle is used.
    return r.center ? *r.center : r.rect.centre();
}

// The first match wins, so where a small room lies in a larger zone the list order decides. Gives
// -1 when no room holds the point.
int room_at(const MapDef& m, glm::vec2 p) {
    for (size_t i = 0; i < m.rooms.size(); ++i)
        if (m.rooms[i].rect.has(p.x, p.y)) return int(i);
    return -1;
}

// A door side is an index into either the waypoints or the rooms, and is_yard tells which list it
// belongs to.
glm::vec2 side_point(const MapDef& m, maps::DoorSide s) {
    return s.is_yard ? m.yard[s.index] : centre_of(m.rooms[s.index]);
}

// Whether a ground point lies inside a solid piece of wall (the pieces reach 0.5 past their ends
// and are 1 thick, so a gap leaves DOOR_W - 1 open).
bool in_wall(const MapDef& m, glm::vec2 p) {
    for (const maps::Wall& w : m.walls) {
        // A wall with axis z stands at a fixed z and runs along x; the other axis swaps the two.
        // After this step both kinds are handled alike.
        const float across = w.axis == Axis::z ? p.y : p.x;
        const float along = w.axis == Axis::z ? p.x : p.y;
        if (std::abs(across - w.coord) >= 0.5f || along <= w.from - 0.5f || along >= w.to + 0.5f) continue;
        // With DOOR_W at 8 the open half width is 4 - 0.5 = 3.5. A point 3.4 from the gap's middle
        // is free and one at 3.5 is in the wall.
        const bool in_gap = std::any_of(w.doors.begin(), w.doors.end(),
                                        [&](float d) { return std::abs(along - d) < DOOR_W / 2 - 0.5f; });
        // A point in this wall's gap may still lie in another wall that meets it, so the loop goes
        // on and does not return false here.
        if (!in_gap) return true;
    }
    return false;
}

// Ground distance from p to a furniture entry's collision box.
float distance_to(const maps::Furniture& f, glm::vec2 p) {
    const glm::vec3 s = collide_size(f.type);
    // The offset is turned into the furniture's own axes, so the box can be treated as unrotated.
    // At yaw 0 nothing changes; at 90 the box's depth is measured along the world's x.
    const float a = glm::radians(f.yaw);
    const glm::vec2 d = p - glm::vec2(f.x, f.z);
    const float lx = d.x * std::cos(a) - d.y * std::sin(a);
    const float lz = d.x * std::sin(a) + d.y * std::cos(a);
    // Each axis counts only the part beyond half the box, so a point inside gives 0. For a box 4
    // wide and 2 deep, a point 5 along x and 1 along z gives max(5 - 2, 0) = 3 and max(1 - 1, 0) =
    // 0, a distance of 3.
    return glm::length(
        glm::vec2(std::max(std::abs(lx) - s.x / 2, 0.0f), std::max(std::abs(lz) - s.z / 2, 0.0f)));
}

// Height is ignored. For a cylinder size.x and size.z are radii and the larger one counts, while
// for a box they are full widths and are halved.
float distance_to(const maps::Solid& s, glm::vec2 p) {
    const glm::vec2 c(s.centre.x, s.centre.z);
    if (s.shape == maps::Shape::cylinder)
        return std::max(0.0f, glm::length(p - c) - std::max(s.size.x, s.size.z));
    const glm::vec2 d = glm::abs(p - c) - glm::vec2(s.size.x, s.size.z) / 2.0f;
    return glm::length(glm::max(d, glm::vec2(0.0f)));
}

class MapTable : public ::testing::TestWithParam<int> {
  protected:
    // Both references are set anew for each test instance from the same id, so a map is never
    // compared with another map's row.
    const MapDef& m = maps::get_map(GetParam());
    const Expect& want = expected()[GetParam()];
};

TEST_P(MapTable, KeepsItsScalarsColoursAndPools) {
    EXPECT_EQ(m.name, want.name);
    EXPECT_EQ(m.sky, want.sky);
    EXPECT_TRUE(same_rect(m.bounds, want.bounds));
    EXPECT_TRUE(same_rect(m.building, want.building));
    EXPECT_EQ(m.wall_h, want.wall_h);
    EXPECT_EQ(m.hider_spawn, want.hider_spawn);
    EXPECT_EQ(m.seeker_spawn, want.seeker_spawn);
    EXPECT_EQ(m.ground, want.ground);
    EXPECT_EQ(m.wall, want.wall);
    EXPECT_EQ(m.trim, want.trim);
    EXPECT_EQ(m.fence, want.fence);
    EXPECT_EQ(m.scatter_in, want.scatter_in);
    EXPECT_EQ(m.scatter_out, want.scatter_out);
    EXPECT_EQ(m.scatter_in_n, want.scatter_in_n);
    EXPECT_EQ(m.scatter_out_n, want.scatter_out_n);
    EXPECT_EQ(m.room_n, want.room_n);
}

TEST_P(MapTable, KeepsItsRoomsInOrderAndItsListSizes) {
    std::vector<std::string> names;
    for (const maps::Room& r : m.rooms) names.push_back(r.name);
    // Order counts here as well as the names, since door sides refer to rooms by index.
    EXPECT_EQ(names, want.rooms);
    int gaps = 0;
    for (const maps::Wall& w : m.walls) gaps += int(w.doors.size());
    EXPECT_EQ(int(m.walls.size()), want.walls);
    EXPECT_EQ(gaps, want.gaps);
    EXPECT_EQ(int(m.doors.size()), want.doors);
    EXPECT_EQ(int(m.yard.size()), want.yard);
    EXPECT_EQ(int(m.furniture.size()), want.furniture);
    EXPECT_EQ(int(m.solids.size()), want.solids);
    EXPECT_EQ(int(m.decos.size()), want.decos);
    // Quotas are found by room name, so a misspelt name would match no room and the default count
    // would be used without any error.
    for (const auto& [room, n] : m.room_n)
        EXPECT_NE(std::find(names.begin(), names.end(), room), names.end()) << room;
}

TEST_P(MapTable, RoomsAndFurnitureLieWithinTheBounds) {
    for (const maps::Room& r : m.rooms) {
        EXPECT_TRUE(inside(r.rect, m.bounds)) << r.name;
        // A centre given by hand could lie outside its room, and bots walk to that point.
        const glm::vec2 c = centre_of(r);
        EXPECT_TRUE(r.rect.has(c.x, c.y)) << r.name << " centre";
    }
    for (const maps::Furniture& f : m.furniture) {
        EXPECT_TRUE(m.bounds.has(f.x, f.z)) << f.type << " at " << f.x << ", " << f.z;
        // The type is used as an index by the prop functions, so it must lie from 0 to TYPE_COUNT
        // - 1.
        EXPECT_GE(f.type, 0);
        EXPECT_LT(f.type, TYPE_COUNT);
    }
}

// room_at() stops at the first match, so a room lying inside an earlier one would never be found.
// Two equal rectangles fail too, because inside() accepts shared edges.
TEST_P(MapTable, EnclosedRoomsComeBeforeTheZonesHoldingThem) {
    for (size_t i = 0; i < m.rooms.size(); ++i)
        for (size_t j = i + 1; j < m.rooms.size(); ++j)
            EXPECT_FALSE(inside(m.rooms[j].rect, m.rooms[i].rect))
                << m.rooms[j].name << " is hidden behind " << m.rooms[i].name;
}

// The check runs from gaps to entries only. The park has 2 gaps but 10 doors, so an entry without
// a gap is allowed as long as it does not stand in solid wall.
TEST_P(MapTable, EveryDoorGapHasADoorEntryAndNoEntrySitsInAWall) {
    for (const maps::Wall& w : m.walls) {
        EXPECT_LT(w.from, w.to);
        for (float d : w.doors) {
            // Puts the gap's position along the wall and the wall's fixed coordinate in x, z
            // order. On a wall of axis z at 0, a gap at -32 becomes (-32, 0).
            const glm::vec2 p = w.axis == Axis::z ? glm::vec2(d, w.coord) : glm::vec2(w.coord, d);
            // The positions must be equal exactly, so both lists have to use the same numbers.
            const bool matched = std::any_of(m.doors.begin(), m.doors.end(),
                                             [&](const maps::Door& door) { return door.pos == p; });
            EXPECT_TRUE(matched) << "gap at " << p.x << ", " << p.y;
        }
    }
    for (const maps::Door& d : m.doors) EXPECT_FALSE(in_wall(m, d.pos)) << d.pos.x << ", " << d.pos.y;
}

TEST_P(MapTable, DoorSidesNameExistingRoomsAndWaypoints) {
    for (const maps::Door& d : m.doors) {
        // Side a is a room in all entries, so a door to the yard has the waypoint on side b. Other
        // tests rely on this and look at b alone.
        EXPECT_FALSE(d.a.is_yard);
        for (maps::DoorSide s : {d.a, d.b}) {
            EXPECT_GE(s.index, 0);
            EXPECT_LT(s.index, int(s.is_yard ? m.yard.size() : m.rooms.size()));
        }
    }
}

TEST_P(MapTable, YardFollowsTheBuildingRule) {
    // Ids 0 to 2 are the maps with one building and a yard around it; a building map placed after
    // them would fail the other branch.
    if (GetParam() <= 2) {
        ASSERT_FALSE(m.building.empty());
        float area = 0;
        for (size_t i = 0; i < m.rooms.size(); ++i) {
            EXPECT_TRUE(inside(m.rooms[i].rect, m.building)) << m.rooms[i].name;
            area += m.rooms[i].rect.width * m.rooms[i].rect.depth;
            for (size_t j = i + 1; j < m.rooms.size(); ++j)
                EXPECT_FALSE(overlap(m.rooms[i].rect, m.rooms[j].rect)) << m.rooms[i].name << m.rooms[j].name;
        }
        // The rooms lie inside the building and do not overlap, so an equal total area means that
        // they fill it without holes. For the first map that total is 96 x 72 = 6912.
        EXPECT_EQ(area, m.building.width * m.building.depth);
        EXPECT_TRUE(m.yard_ring);
        EXPECT_TRUE(m.yard.size() == 9 || m.yard.size() == 10);
        for (glm::vec2 p : m.yard) {
            EXPECT_TRUE(m.bounds.has(p.x, p.y));
            // Waypoints must stay outside, as the yard ring leads around the building.
            EXPECT_FALSE(m.building.has(p.x, p.y)) << p.x << ", " << p.y;
        }
        const int outward = int(
            std::count_if(m.doors.begin(), m.doors.end(), [](const maps::Door& d) { return d.b.is_yard; }));
        // Without a door to the yard the inside and the outside would not be connected.
        EXPECT_GE(outward, 1);
        EXPECT_FALSE(m.scatter_out.empty());
        EXPECT_TRUE(m.scatter_out_n == 10 || m.scatter_out_n == 12);
    } else {
        EXPECT_TRUE(m.building.empty());
        EXPECT_FALSE(m.yard_ring);
        EXPECT_LE(m.yard.size(), 3u);
        EXPECT_TRUE(m.scatter_out.empty());
        EXPECT_EQ(m.scatter_out_n, 0);
    }
}

// Building maps have rooms exactly inside the building and yard around it; outdoor maps are rooms wall
// to wall, except the station, whose rooms fill its hull and leave a yard band inside the fence. All
// rectangles sit on whole units, so sampling cell centres is exact.
TEST_P(MapTable, RoomsCoverTheGroundTheMapKindPromises) {
    // Cells are 1 x 1 and sampled at their centres. Those lie on halves, never on a room's edge,
    // so it does not matter which room an edge belongs to.
    int yard_cells = 0, band_in_room = 0;
    for (float x = m.bounds.x + 0.5f; x < m.bounds.x + m.bounds.width; x += 1.0f)
        for (float z = m.bounds.z + 0.5f; z < m.bounds.z + m.bounds.depth; z += 1.0f) {
            const bool in_room = room_at(m, {x, z}) >= 0;
            // The band is 2 units wide, which takes in the cell centres at 0.5 and 1.5 from the
            // fence.
            const bool near_fence = x < m.bounds.x + 2 || z < m.bounds.z + 2 ||
                                    x > m.bounds.x + m.bounds.width - 2 ||
                                    z > m.bounds.z + m.bounds.depth - 2;
            if (!in_room) ++yard_cells;
            if (in_room && near_fence) ++band_in_room;
            if (!m.building.empty()) {
                // Checks both directions: no room cell outside the building and no bare cell
                // within it.
                ASSERT_EQ(in_room, m.building.has(x, z)) << x << ", " << z;
            }
        }
    if (!m.building.empty() || m.name == "우주 정거장") {
        EXPECT_GT(yard_cells, 0);
        // The rooms must keep off the band along the fence, so the ground there stays free as
        // yard.
        EXPECT_EQ(band_in_room, 0);
    } else {
        EXPECT_EQ(yard_cells, 0);
    }
}

// Takes the room from room_at(), so the hider spawn is measured from the centre of the first room
// in the list that holds it.
TEST_P(MapTable, SpawnsStartInARoomCentreAndNearTheFence) {
    const glm::vec2 h = m.hider_spawn;
    const int room = room_at(m, h);
    ASSERT_GE(room, 0);
    const float off = glm::length(h - centre_of(m.rooms[room]));
    if (m.name == "학교") {
        EXPECT_EQ(m.rooms[room].name, "복도");
        // The school is the one exception: its hiders start in the corridor, 8 units from the
        // centre.
        EXPECT_FLOAT_EQ(off, 8.0f);
    } else {
        EXPECT_FLOAT_EQ(off, 0.0f) << m.rooms[room].name;
    }
    const glm::vec2 s = m.seeker_spawn;
    const Rect& b = m.bounds;
    EXPECT_TRUE(b.has(s.x, s.y));
    // Distance to the nearest of the four sides. For the first map the seeker at (-57, 45) is 9
    // from the left side and 9 from the far z side, so edge is 9.
    const float edge = std::min({s.x - b.x, b.x + b.width - s.x, s.y - b.z, b.z + b.depth - s.y});
    EXPECT_LE(edge, 12.0f);
    EXPECT_GT(glm::length(s - h), 40.0f);
}

// Bots walk straight from a door to the room centres and waypoints it joins: nothing may stand in
// the way, and the walk may cross a wall only through the gap it starts from.
TEST_P(MapTable, WalksBetweenDoorsAndRoomCentresAreClear) {
    // Free space needed between the walked line and a collision box, so that a body with some
    // width gets past and not just a point.
    constexpr float CLEARANCE = 1.2f;
    for (size_t i = 0; i < m.doors.size(); ++i) {
        const maps::Door& d = m.doors[i];
        for (maps::DoorSide s : {d.a, d.b}) {
            const glm::vec2 to = side_point(m, s);
            // The added 1 keeps the points less than 0.25 apart and avoids a division by zero when
            // both ends are the same. A walk of 10 gives 41 steps of about 0.244.
            const int steps = int(glm::length(to - d.pos) / 0.25f) + 1;
            for (int k = 0; k <= steps; ++k) {
                const glm::vec2 p = d.pos + (to - d.pos) * (float(k) / float(steps));
                // ASSERT ends the test at the first hit; otherwise one blocked walk would report a
                // long row of neighbouring points.
                ASSERT_FALSE(in_wall(m, p)) << "door " << i << " walk hits a wall at " << p.x << ", " << p.y;
                for (const maps::Furniture& f : m.furniture)
                    ASSERT_GE(distance_to(f, p), CLEARANCE)
                        << "door " << i << " walk blocked by type " << f.type << " at " << f.x << ", " << f.z;
                for (const maps::Solid& sol : m.solids) ASSERT_GE(distance_to(sol, p), CLEARANCE);
            }
        }
    }
}

// A room with a scatter quota needs at least one spot that keeps the scatter spacing from its centre,
// the doors, the solids and its furniture, or it stays bare in every round.
TEST_P(MapTable, EveryRoomWithAQuotaHasASpotForTheSmallestScatteredType) {
    // The smallest radius is the easiest to place, so a room that fails with it has no spot for
    // the larger types either.
    float r = 1e9f;
    for (int t : m.scatter_in) r = std::min(r, radius(t));
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const maps::Room& room = m.rooms[i];
        const auto quota = m.room_n.find(room.name);
        // A named quota wins over the map's default, even when it is smaller. Rooms that end up
        // with 0 need no spot.
        if ((quota == m.room_n.end() ? m.scatter_in_n : quota->second) == 0) continue;
        const glm::vec2 c = centre_of(room);
        bool found = false;
        // Tries a grid of 0.5 steps, keeping 2.5 plus the radius from the room's sides. In a room
        // too narrow for that the loop never runs and found stays false. Once a spot is found both
        // loops stop.
        for (float x = room.rect.x + 2.5f + r; !found && x <= room.rect.x + room.rect.width - 2.5f - r;
             x += 0.5f)
            for (float z = room.rect.z + 2.5f + r; !found && z <= room.rect.z + room.rect.depth - 2.5f - r;
                 z += 0.5f) {
                const glm::vec2 p(x, z);
                auto far = [&](glm::vec2 q, float gap) { return glm::length(p - q) >= gap; };
                // The room check matters for zones that hold a smaller room: a point in that inner
                // room belongs to the inner one and must not count for the zone.
                found = room_at(m, p) == int(i) && far(c, 6 + r) &&
                        std::all_of(m.doors.begin(), m.doors.end(),
                                    [&](const maps::Door& d) { return far(d.pos, 6.5f + r); }) &&
                        std::all_of(m.solids.begin(), m.solids.end(),
                                    [&](const maps::Solid& s) {
                                        // The gap is measured from the solid's centre and not its
                                        // edge, unlike distance_to().
                                        return far({s.centre.x, s.centre.z}, r + 8);
                                    }) &&
                        std::all_of(m.furniture.begin(), m.furniture.end(), [&](const maps::Furniture& f) {
                            return far({f.x, f.z}, r + radius(f.type) + 1);
                        });
            }
        EXPECT_TRUE(found) << room.name;
    }
}

TEST_P(MapTable, EveryRoomIsJoinedToTheHiderSpawnRoom) {
    // Rooms, waypoints and doors as one graph, joined the way the navigation joins them.
    const int nr = int(m.rooms.size()), ny = int(m.yard.size());
    // Node numbers put rooms first, then waypoints, then doors. With 5 rooms and 10 waypoints,
    // waypoint 1 is node 6 and door 0 is node 15.
    auto node = [&](maps::DoorSide s) { return s.is_yard ? nr + s.index : s.index; };
    std::vector<std::set<int>> edges(nr + ny + m.doors.size());
    auto join = [&](int a, int b) { edges[a].insert(b), edges[b].insert(a); };
    // Neighbouring waypoints form a chain; with k + 1 < ny, zero or one waypoint gives no edge.
    for (int k = 0; k + 1 < ny; ++k) join(nr + k, nr + k + 1);
    // Closes the chain into a ring. With two waypoints the ends are already joined, so only three
    // or more need it.
    if (m.yard_ring && ny > 2) join(nr + ny - 1, nr);
    for (size_t i = 0; i < m.doors.size(); ++i) {
        join(nr + ny + int(i), node(m.doors[i].a));
        join(nr + ny + int(i), node(m.doors[i].b));
    }
    std::vector<bool> seen(edges.size());
    // The start must be a real room, because -1 would index outside the list; the spawn test
    // checks that for the same maps.
    std::vector<int> todo{room_at(m, m.hider_spawn)};
    seen[todo[0]] = true;
    // A node is marked when it is put on the list and not when it is taken off, so it enters only
    // once and the loop ends even on a ring.
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        for (int e : edges[n])
            if (!seen[e]) seen[e] = true, todo.push_back(e);
    }
    // Door nodes are left out: they only link the others.
    for (int i = 0; i < nr + ny; ++i) EXPECT_TRUE(seen[i]) << (i < nr ? m.rooms[i].name : "waypoint");
}

INSTANTIATE_TEST_SUITE_P(AllMaps, MapTable, ::testing::Range(0, maps::MAP_COUNT));

// Collects the types over all maps before checking, since a prop may appear in just one of them.
// Scattered types count as well as placed furniture.
TEST(Maps, EveryPropTypeFurnishesOrIsScatteredSomewhere) {
    std::set<int> used;
    for (int i = 0; i < maps::count(); ++i) {
        const MapDef& m = maps::get_map(i);
        for (const maps::Furniture& f : m.furniture) used.insert(f.type);
        used.insert(m.scatter_in.begin(), m.scatter_in.end());
        used.insert(m.scatter_out.begin(), m.scatter_out.end());
    }
    for (int t = 0; t < TYPE_COUNT; ++t) EXPECT_TRUE(used.count(t)) << name_of(t);
}

// Ids wrap in both directions over 9 maps: 12 becomes 3, and -10 becomes 8 like -1. The % operator
// alone would give -1 for both negative ids, so they need a correction.
TEST(Maps, IdsWrapAroundTheTable) {
    EXPECT_EQ(maps::count(), 9);
    EXPECT_EQ(maps::get_map(-1).name, "우주 정거장");
    EXPECT_EQ(maps::get_map(9).name, "집");
    EXPECT_EQ(maps::get_map(-10).name, "우주 정거장");
    EXPECT_EQ(maps::name_of(12), "공원");
    // Compares addresses: a wrapped id gives the same stored map and not a copy, so references to
    // a map stay usable.
    EXPECT_EQ(&maps::get_map(4), &maps::get_map(13));
}

// A rectangle holds its near edges but not its far ones, so a point on a shared edge belongs to
// exactly one of the two rooms.
TEST(Maps, FarEdgesOfARectLieOutsideIt) {
    const MapDef& home = maps::get_map(0);
    EXPECT_EQ(room_at(home, {0, -18}), 1);  // on the shared edge of the living room and the kitchen
    EXPECT_EQ(room_at(home, {-48, -36}), 0);
    // The building runs from -48 over a width of 96, so x = 48 is its far edge and already
    // outside.
    EXPECT_EQ(room_at(home, {48, 0}), -1);
    EXPECT_EQ(room_at(home, {0, -40}), -1);
    const MapDef& park = maps::get_map(3);
    // Shows that the zone holds the point too, so the next result comes from the list order and
    // not from the rectangles.
    EXPECT_TRUE(park.rooms[7].rect.has(40, 20));
    EXPECT_EQ(room_at(park, {40, 20}), 0);  // the kiosk, listed before the zone around it
}

// Looks at entries by fixed position, so inserting or reordering walls, doors or furniture breaks
// it even when the map itself looks the same.
TEST(Maps, HomeKeepsItsGivenPlan) {
    const MapDef& m = maps::get_map(0);
    EXPECT_TRUE(same_rect(m.rooms[2].rect, {-48, 0, 32, 36}));
    EXPECT_EQ(m.rooms[4].floor, "7fb8d6");
    // The rooms here set no centre of their own, so their rectangles' middles are the targets for
    // walks.
    EXPECT_TRUE(std::none_of(m.rooms.begin(), m.rooms.end(), [](const maps::Room& r) { return r.center; }));
    const maps::Wall& middle = m.walls[4];
    EXPECT_EQ(middle.axis, Axis::z);
    EXPECT_EQ(middle.coord, 0);
    EXPECT_EQ(middle.doors, (std::vector<float>{-32, -8, 8, 32}));
    EXPECT_EQ(m.walls[3].doors, (std::vector<float>{-18, 18}));
    EXPECT_TRUE(m.walls[2].doors.empty());
    EXPECT_EQ(m.doors[0].pos, glm::vec2(-24, -36));
    EXPECT_EQ(m.doors[0].b.index, 1);
    // The index alone is ambiguous: 1 is also a valid room, and only is_yard makes it a waypoint.
    EXPECT_TRUE(m.doors[0].b.is_yard);
    EXPECT_EQ(m.doors[10].pos, glm::vec2(16, 18));
    EXPECT_EQ(m.yard[9], glm::vec2(-57, 0));
    std::vector<int> first_types;
    for (const maps::Furniture& f : m.furniture)
        if (std::find(first_types.begin(), first_types.end(), f.type) == first_types.end())
            first_types.push_back(f.type);
    // Keeps the first eight distinct types in order of appearance, so later furniture can change
    // without touching this check.
    first_types.resize(8);
    EXPECT_EQ(first_types, (std::vector<int>{SOFA, TV, SHELF, LAMP, PLANT, TABLE, CHAIR, CLOCK}));
    const maps::Furniture& piano = m.furniture[32];
    EXPECT_EQ(piano.type, PIANO);
    EXPECT_FLOAT_EQ(piano.x, -14.3f);
    EXPECT_EQ(piano.yaw, -90);
    EXPECT_EQ(m.furniture.back().type, CAR);
    ASSERT_EQ(m.decos.size(), 1u);
    EXPECT_EQ(m.decos[0].size, glm::vec3(8, 0.04f, 18));
    EXPECT_FALSE(m.decos[0].round);
}

TEST(Maps, CampfireAndFountainStandWhereTheyShould) {
    const MapDef& camp = maps::get_map(5);
    ASSERT_EQ(camp.solids.size(), 3u);
    // The three cylinders share one ground centre, so the fire is a stack: a base without glow and
    // two glowing parts.
    for (const maps::Solid& s : camp.solids) {
        EXPECT_EQ(s.shape, maps::Shape::cylinder);
        EXPECT_EQ(glm::vec2(s.centre.x, s.centre.z), glm::vec2(35, -30));
    }
    EXPECT_FALSE(camp.solids[0].glow);
    EXPECT_TRUE(camp.solids[1].glow && camp.solids[2].glow);
    // Finds the first round decoration by shape, so its place in the list is free.
    const auto lake =
        std::find_if(camp.decos.begin(), camp.decos.end(), [](const maps::Deco& d) { return d.round; });
    ASSERT_NE(lake, camp.decos.end());
    EXPECT_EQ(lake->centre, glm::vec3(48, 0.07f, 38));
    // For a round decoration this checks size.x alone.
    EXPECT_EQ(lake->size.x, 13);
    const MapDef& park = maps::get_map(3);
    ASSERT_EQ(park.solids.size(), 4u);
    // The last of the four fountain parts is looked up by position, so the order of the solids
    // matters here.
    EXPECT_EQ(park.solids[3].centre, glm::vec3(0, 5.3f, -32));
    EXPECT_EQ(park.solids[0].colour, "b0bec5");
}

TEST(Maps, WinterWaypointServesThreeDoors) {
    const MapDef& m = maps::get_map(6);
    ASSERT_EQ(m.yard.size(), 1u);
    EXPECT_EQ(m.yard[0], glm::vec2(0, 16));
    // Pointers into the map's own door list stay valid because m refers to the stored map and not
    // to a local copy.
    std::vector<const maps::Door*> joined;
    for (const maps::Door& d : m.doors)
        if (d.b.is_yard) joined.push_back(&d);
    ASSERT_EQ(joined.size(), 3u);
    const bool from_gift_shop = std::any_of(joined.begin(), joined.end(), [&](const maps::Door* d) {
        // Reads side a as a room index, which holds because side a is never a waypoint.
        return m.rooms[d->a.index].name == "선물가게";
    });
    EXPECT_TRUE(from_gift_shop);
}

// The door is found by its exact position and must lead from room 7 to waypoint 2, the last of the
// park's three.
TEST(Maps, ParkTrailEndsAtTheKioskFront) {
    const MapDef& m = maps::get_map(3);
    const auto door = std::find_if(m.doors.begin(), m.doors.end(),
                                   [](const maps::Door& d) { return d.pos == glm::vec2(56, 4); });
    ASSERT_NE(door, m.doors.end());
    EXPECT_EQ(door->a.index, 7);
    EXPECT_TRUE(door->b.is_yard);
    EXPECT_EQ(door->b.index, 2);
}

TEST(Maps, BeachSeaLiesBeyondTheFence) {
    const MapDef& m = maps::get_map(4);
    const auto sea = std::find_if(m.decos.begin(), m.decos.end(),
                                  [](const maps::Deco& d) { return d.size.x == 420 && d.size.z == 70; });
    ASSERT_NE(sea, m.decos.end());
    // The sea is centred at z = -75 and 70 deep, so its near edge is at -75 + 35 = -40, exactly on
    // the map's bound. Moving it any closer would put water inside the fence.
    EXPECT_EQ(sea->centre.z, -75);
    EXPECT_LE(sea->centre.z + sea->size.z / 2, m.bounds.z);
}

}  // namespace
