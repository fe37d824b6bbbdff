/*
 * Turns the level definition into a graph of walkable points and answers route requests over it.
 * _build_nav fills the graph, so it has to run before path can use any node. path goes straight
 * when the trip is short and unobstructed; otherwise it snaps both ends to graph nodes, searches
 * between them and passes the points on to _around_obstacles.
 */
#include <algorithm>

#include "game/level/house.h"

namespace game {

namespace {
// The id carries the node's kind: room 3 is 3, yard waypoint 3 is 103, door 3 is 203. Rooms and
// waypoints must stay below 100 each or their ids run into the next range.
constexpr int ROOM_BASE = 0;
constexpr int YARD_BASE = 100;
constexpr int DOOR_BASE = 200;
constexpr float NODE_Y = 0.5f;
constexpr float SIGHT_Y = 2.5f;
constexpr size_t ENTRY_CANDIDATES = 8;
constexpr float DIRECT_TRIP = 30.0f;

int side_node(const maps::DoorSide& side) {
    return (side.is_yard ? YARD_BASE : ROOM_BASE) + side.index;
}
}  // namespace

void House::_build_nav() {
    astar.clear();
    for (size_t i = 0; i < def->rooms.size(); ++i) {
        const glm::vec2 c = _room_center(static_cast<int>(i));
        astar.add_point(ROOM_BASE + static_cast<int>(i), {c.x, NODE_Y, c.y});
    }
    const int waypoints = static_cast<int>(def->yard.size());
    for (int k = 0; k < waypoints; ++k) {
        const glm::vec2 w = def->yard[static_cast<size_t>(k)];
        astar.add_point(YARD_BASE + k, {w.x, NODE_Y, w.y});
    }
    for (int k = 0; k + 1 < waypoints; ++k) astar.connect_points(YARD_BASE + k, YARD_BASE + k + 1);
    // With two waypoints the closing link would only repeat the one already made.
    if (def->yard_ring && waypoints > 2) astar.connect_points(YARD_BASE + waypoints - 1, YARD_BASE);
    for (size_t i = 0; i < def->doors.size(); ++i) {
        const maps::Door& d = def->doors[i];
        const int id = DOOR_BASE + static_cast<int>(i);
        astar.add_point(id, {d.pos.x, NODE_Y, d.pos.y});
        astar.connect_points(id, side_node(d.a));
        astar.connect_points(id, side_node(d.b));
    }
}

bool House::_walk_line_clear(const glm::vec3& a, const glm::vec3& b) const {
    // Outside the tree no ray is cast, so _node_of then settles on the nearest node.
    if (!is_inside_tree()) return true;
    return !_world.ray({a.x, SIGHT_Y, a.z}, {b.x, SIGHT_Y, b.z}, LAYER_LEVEL);
}

int House::_node_of(const glm::vec3& p) const {
    struct Candidate {
        float d2;
        int id;
        glm::vec3 pos;
    };
    std::vector<Candidate> nodes;
    for (int id : astar.point_ids()) {
        const glm::vec3 pos = astar.point_position(id);
        nodes.push_back({glm::dot(pos - p, pos - p), id, pos});
    }
    if (nodes.empty()) return -1;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Candidate& a, const Candidate& b) { return a.d2 < b.d2; });
    // Only the nearest eight are worth a ray each; if all are blocked, the nearest is used anyway,
    // so -1 means an empty graph.
    const size_t n = std::min(nodes.size(), ENTRY_CANDIDATES);
    for (size_t i = 0; i < n; ++i)
        if (_walk_line_clear(p, nodes[i].pos)) return nodes[i].id;
    return nodes.front().id;
}

std::vector<glm::vec3> House::path(const glm::vec3& from, const glm::vec3& to,
                                   const std::vector<RoundObstacle>& others) const {
    if (glm::distance(from, to) < DIRECT_TRIP && _walk_line_clear(from, to))
        return _around_obstacles(from, {to}, others);
    const int a = _node_of(from), b = _node_of(to);
    std::vector<glm::vec3> out;
    if (a >= 0 && b >= 0) {
        if (a != b)
            out = astar.point_path(a, b);
        else
            out.push_back(astar.point_position(a));
    }
    out.push_back(to);
    return _around_obstacles(from, out, others);
}

}  // namespace game
