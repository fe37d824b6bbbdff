#include <algorithm>
#include <cmath>
#include <limits>

#include "game/catalog/props.h"
#include "game/level/ground_box.h"
#include "game/level/house.h"

namespace game {

namespace {
// How far a walker's centre keeps from what it walks past: the avatar's radius and some air.
constexpr float PASS_CLEARANCE = 1.3f;
// Corner points stand a little further out, so that the legs between them clear the box.
constexpr float CORNER_AIR = 0.3f;
// A corner point closer than this to another box is no way through.
constexpr float CORNER_ROOM = 1.0f;
// A leg whose end is pressed closer than this to a box walks straight on.
constexpr float LEAST_CLEARANCE = 0.2f;
// Boxes farther than this from a leg's half-way circle play no part in the way around.
constexpr float NEAR_LEG = 10.0f;

// What stands in a walker's way: a prop's collision box, or the square around a round pawn.
GroundBox collider_of(const PropRecord& q) {
    const glm::vec3 size = props::collide_size(q.type);
    return {{q.pos.x, q.pos.z}, glm::vec2(size.x, size.z) * 0.5f, q.yaw};
}
GroundBox square_around(const RoundObstacle& o) {
    return {o.centre, glm::vec2(o.radius), 0.0f};
}

glm::vec2 flat(const glm::vec3& p) {
    return {p.x, p.z};
}

// The berth a leg from p to q keeps from a box: ends already close to it narrow it, so that neither
// end counts as inside.
float berth(const GroundBox& f, const glm::vec2& p, const glm::vec2& q) {
    return std::min({PASS_CLEARANCE, f.distance(p) - 0.05f, f.distance(q) - 0.05f});
}

// Whether the leg from p to q runs into the box, keeping its berth.
bool runs_into(const GroundBox& f, const glm::vec2& p, const glm::vec2& q) {
    const float g = berth(f, p, q);
    return g >= LEAST_CLEARANCE && f.entry(p, q, g).has_value();
}

// A point on the way that stands too close to a box (a node of the graph where somebody hid) moved
// out of it across its nearest side, when no wall is crossed doing so.
template <typename OpenLine>
glm::vec3 moved_clear(const std::vector<GroundBox>& boxes, const glm::vec3& p, const OpenLine& open_line) {
    glm::vec2 at = flat(p);
    for (const GroundBox& f : boxes) {
        if (f.distance(at) >= PASS_CLEARANCE) continue;
        glm::vec2 l = f.local(at);
        const glm::vec2 out = f.half + glm::vec2(PASS_CLEARANCE + CORNER_AIR);
        const glm::vec2 step(std::copysign(out.x, l.x) - l.x, std::copysign(out.y, l.y) - l.y);
        const int i = std::abs(step.x) < std::abs(step.y) ? 0 : 1;
        l[i] += step[i];
        at = f.world(l);
    }
    const glm::vec3 moved(at.x, p.y, at.y);
    return open_line(p, moved) ? moved : p;
}

// The corner points that lead from a to b around the boxes in the way: the shortest way through
// the corners of the boxes near the leg whose legs keep their berth from every box and pass
// `open_line`. None when nothing is in the way, or when no way around is open.
template <typename OpenLine>
std::vector<glm::vec3> way_around(const std::vector<GroundBox>& boxes, const glm::vec3& a, const glm::vec3& b,
                                  const OpenLine& open_line) {
    const glm::vec2 fa = flat(a), fb = flat(b);
    auto clear = [&](const std::vector<const GroundBox*>& of, const glm::vec2& p, const glm::vec2& q) {
        return std::none_of(of.begin(), of.end(), [&](const GroundBox* f) { return runs_into(*f, p, q); });
    };
    const glm::vec2 mid = (fa + fb) * 0.5f;
    const float around = glm::distance(fa, fb) * 0.5f + NEAR_LEG;
    std::vector<const GroundBox*> near;
    for (const GroundBox& f : boxes)
        if (glm::distance(f.centre, mid) - glm::length(f.half) < around) near.push_back(&f);
    if (clear(near, fa, fb)) return {};
    std::vector<glm::vec2> node = {fa, fb};
    for (const GroundBox* f : near) {
        const glm::vec2 h = f->half + glm::vec2(PASS_CLEARANCE + CORNER_AIR);
        for (const glm::vec2& c :
             {glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y), glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y)}) {
            const glm::vec2 p = f->world(c);
            if (std::all_of(boxes.begin(), boxes.end(),
                            [&](const GroundBox& g) { return g.distance(p) >= CORNER_ROOM; }))
                node.push_back(p);
        }
    }
    auto to3 = [&](const glm::vec2& p) { return glm::vec3(p.x, b.y, p.y); };
    // A* from a (node 0) to b (node 1) over the corners, testing a leg only when it would help.
    constexpr float NONE = std::numeric_limits<float>::max();
    std::vector<float> cost(node.size(), NONE);
    std::vector<size_t> prev(node.size(), 0);
    std::vector<bool> done(node.size(), false);
    cost[0] = 0.0f;
    for (;;) {
        size_t u = node.size();
        float best = NONE;
        for (size_t i = 0; i < node.size(); ++i) {
            if (done[i] || cost[i] == NONE) continue;
            const float f = cost[i] + glm::distance(node[i], fb);
            if (f < best) {
                best = f;
                u = i;
            }
        }
        if (u == node.size()) return {};
        if (u == 1) break;
        done[u] = true;
        for (size_t v = 1; v < node.size(); ++v) {
            if (done[v]) continue;
            const float c = cost[u] + glm::distance(node[u], node[v]);
            if (c < cost[v] && clear(near, node[u], node[v]) && open_line(to3(node[u]), to3(node[v]))) {
                cost[v] = c;
                prev[v] = u;
            }
        }
    }
    std::vector<glm::vec3> way;
    for (size_t v = prev[1]; v != 0; v = prev[v]) way.insert(way.begin(), to3(node[v]));
    return way;
}
}  // namespace

std::vector<glm::vec3> House::_around_obstacles(const glm::vec3& from, const std::vector<glm::vec3>& points,
                                                const std::vector<RoundObstacle>& others) const {
    std::vector<GroundBox> boxes;
    boxes.reserve(props.size() + others.size());
    for (const PropRecord& q : props) boxes.push_back(collider_of(q));
    for (const RoundObstacle& o : others) boxes.push_back(square_around(o));
    auto open_line = [this](const glm::vec3& a, const glm::vec3& b) { return _walk_line_clear(a, b); };
    std::vector<glm::vec3> out;
    glm::vec3 at = from;
    for (size_t i = 0; i < points.size(); ++i) {
        // The last point is where the walker wants to be; the ones before only lead there.
        const glm::vec3 to = i + 1 < points.size() ? moved_clear(boxes, points[i], open_line) : points[i];
        const std::vector<glm::vec3> way = way_around(boxes, at, to, open_line);
        out.insert(out.end(), way.begin(), way.end());
        out.push_back(to);
        at = to;
    }
    return out;
}

}  // namespace game
