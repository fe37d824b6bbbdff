/*
 * Stores a graph of points and finds cheapest paths through it with A*. Callers use ids, while
 * edges and the search use indices into _points, with _index translating between them. Points are
 * not removed singly, so an index holds until clear() empties both containers. Points must be
 * added before they can be connected.
 */
#include "engine/nav/astar.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace tob {

void AStar::clear() {
    _points.clear();
    _index.clear();
}

void AStar::add_point(int id, const glm::vec3& position) {
    auto it = _index.find(id);
    if (it != _index.end()) {
        _points[it->second].position = position;
        return;
    }
    // The size before the push is the index that the new point is about to get.
    _index.emplace(id, _points.size());
    _points.push_back({id, position, {}});
}

void AStar::connect_points(int a, int b) {
    auto ia = _index.find(a), ib = _index.find(b);
    if (ia == _index.end() || ib == _index.end() || a == b) return;
    auto& ea = _points[ia->second].edges;
    // Edges are stored at both ends, so looking at one end is enough to refuse a duplicate.
    if (std::find(ea.begin(), ea.end(), ib->second) != ea.end()) return;
    ea.push_back(ib->second);
    _points[ib->second].edges.push_back(ia->second);
}

bool AStar::are_points_connected(int a, int b) const {
    auto ia = _index.find(a), ib = _index.find(b);
    if (ia == _index.end() || ib == _index.end()) return false;
    const auto& ea = _points[ia->second].edges;
    return std::find(ea.begin(), ea.end(), ib->second) != ea.end();
}

std::vector<int> AStar::point_ids() const {
    std::vector<int> ids;
    ids.reserve(_points.size());
    for (const auto& p : _points) ids.push_back(p.id);
    return ids;
}

glm::vec3 AStar::point_position(int id) const {
    auto it = _index.find(id);
    return it == _index.end() ? glm::vec3(0.0f) : _points[it->second].position;
}

std::vector<int> AStar::connections(int id) const {
    std::vector<int> out;
    auto it = _index.find(id);
    if (it == _index.end()) return out;
    for (size_t e : _points[it->second].edges) out.push_back(_points[e].id);
    return out;
}

std::vector<int> AStar::id_path(int from, int to) const {
    auto ifrom = _index.find(from), ito = _index.find(to);
    if (ifrom == _index.end() || ito == _index.end()) return {};
    const size_t start = ifrom->second, goal = ito->second;
    const glm::vec3 goal_pos = _points[goal].position;
    constexpr size_t NONE = std::numeric_limits<size_t>::max();
    const size_t n = _points.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<size_t> came_from(n, NONE);
    std::vector<bool> closed(n, false);

    struct Open {
        float estimate;
        int id;
        size_t index;
        bool operator>(const Open& o) const {
            // With std::greater the queue's top is the lowest estimate, and the lowest id among
            // equals.
            return estimate != o.estimate ? estimate > o.estimate : id > o.id;
        }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    cost[start] = 0.0f;
    open.push({glm::distance(_points[start].position, goal_pos), _points[start].id, start});
    while (!open.empty()) {
        const size_t cur = open.top().index;
        open.pop();
        // A point is pushed again whenever a cheaper way to it turns up; the outdated entries
        // surface later and are skipped here.
        if (closed[cur]) continue;
        // The straight-line estimate does not exceed the real remaining cost, so, rounding aside,
        // the goal's cost is final once it is popped. Stopping when it is first pushed could
        // return a dearer path.
        if (cur == goal) break;
        closed[cur] = true;
        for (size_t next : _points[cur].edges) {
            if (closed[next]) continue;
            // Take A (0,0,0), B (3,0,0) and goal C (3,4,0), joined A-B and B-C. B costs 3 and is
            // queued at 3 + 4 = 7; C then costs 3 + 4 = 7 and is queued at 7 + 0.
            const float c = cost[cur] + glm::distance(_points[cur].position, _points[next].position);
            // Only a strictly cheaper way replaces a known one: the first found of equal paths stays.
            if (c >= cost[next]) continue;
            cost[next] = c;
            came_from[next] = cur;
            open.push({c + glm::distance(_points[next].position, goal_pos), _points[next].id, next});
        }
    }
    // The start has no predecessor either, so start == goal must be let through; the walk back
    // then yields that one id.
    if (start != goal && came_from[goal] == NONE) return {};
    std::vector<int> path;
    for (size_t i = goal; i != NONE; i = came_from[i]) path.push_back(_points[i].id);
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<glm::vec3> AStar::point_path(int from, int to) const {
    std::vector<glm::vec3> out;
    for (int id : id_path(from, to)) out.push_back(point_position(id));
    return out;
}

}  // namespace tob
