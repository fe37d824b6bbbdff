#include <algorithm>
#include <cmath>

#include "game/catalog/props.h"
#include "game/level/house.h"

// Start points are the same on every peer, from the level and the round's props alone: the tests
// below use only + - * / and square roots on doubles.
namespace game {

namespace {

constexpr float SPAWN_Y = 0.3f;
// Slots lie on a lattice a little wider than the smallest gap between two starting pawns.
constexpr double LATTICE = 2.1;
constexpr double MIN_GAP = 2.0;
// An avatar's radius and some air, against walls, fences, solid scenery and props.
constexpr double CLEARANCE = 1.2;
constexpr double EDGE_MARGIN = 2.0;
// The widest an area grows when the level leaves too little room.
constexpr double MAX_SPREAD = 60.0;
// Inside its area a slot this far from the map's edge or further is as good as any: nearer, the
// fence comes into the lower part of the first view whichever way it looks (the camera's arm
// reaches about 15 units back over the ground, and the view is wide).
constexpr double EDGE_VIEW = 19.0;
// Level pieces that stand between these heights block an avatar.
constexpr float AVATAR_TOP = 5.0f, STEP_HEIGHT = 0.3f;

struct Candidate {
    double x, z;
    double ring;  // half the width of the smallest square around the centre that holds it
    double edge;  // distance to the map's edge, up to EDGE_VIEW, within the area; else 0
    double d2;    // squared distance to the centre
};

// Lattice points around `c` out to MAX_SPREAD, those of the area first, farthest from the map's
// edge first, then ring by ring, each group nearest first. The lattice is placed to fit as many
// points as it can into the area.
std::vector<Candidate> candidates(const glm::vec2& c, double spread, const maps::Rect& bounds) {
    const double centred = 2.0 * std::floor(spread / LATTICE) + 1.0;
    const double shifted = 2.0 * std::floor(spread / LATTICE + 0.5);
    const double offset = shifted > centred ? LATTICE / 2.0 : 0.0;
    const int n = int(MAX_SPREAD / LATTICE) + 1;
    std::vector<Candidate> out;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            const double dx = offset + i * LATTICE, dz = offset + j * LATTICE;
            const double ring = std::max(std::abs(dx), std::abs(dz));
            if (ring > MAX_SPREAD) continue;
            const double x = c.x + dx, z = c.y + dz;
            const double edge = std::min({x - bounds.x, z - bounds.z, double(bounds.x) + bounds.width - x,
                                          double(bounds.z) + bounds.depth - z, EDGE_VIEW});
            out.push_back(
                {x, z, ring <= spread ? 0.0 : ring, ring <= spread ? edge : 0.0, dx * dx + dz * dz});
        }
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.ring != b.ring) return a.ring < b.ring;
        if (a.edge != b.edge) return a.edge > b.edge;
        if (a.d2 != b.d2) return a.d2 < b.d2;
        if (a.x != b.x) return a.x < b.x;
        return a.z < b.z;
    });
    return out;
}

// Whether the segment from a to b crosses the rectangle [lo, hi] (slab test).
bool segment_crosses(double ax, double az, double bx, double bz, double lox, double loz, double hix,
                     double hiz) {
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {bx - ax, bz - az}, a[2] = {ax, az}, lo[2] = {lox, loz}, hi[2] = {hix, hiz};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0.0) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        double u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool House::_blocks_avatar(const Block& b) const {
    return b.bottom < AVATAR_TOP && b.top > STEP_HEIGHT;
}

bool House::_clear_start(double x, double z) const {
    const maps::Rect& r = bounds;
    if (x < r.x + EDGE_MARGIN || z < r.z + EDGE_MARGIN || x > double(r.x) + r.width - EDGE_MARGIN ||
        z > double(r.z) + r.depth - EDGE_MARGIN)
        return false;
    for (const Block& b : blocks) {
        if (!_blocks_avatar(b)) continue;
        const double dx = std::max(std::abs(x - b.centre.x) - b.half.x, 0.0);
        const double dz = std::max(std::abs(z - b.centre.y) - b.half.y, 0.0);
        if (dx * dx + dz * dz < CLEARANCE * CLEARANCE) return false;
    }
    for (const PropRecord& p : props) {
        // Its footprint's half diagonal (model or collision box, whichever is larger): the prop's reach
        // however it is turned.
        const glm::vec3 cs = glm::max(props::size(p.type), props::collide_size(p.type));
        const double half_diagonal = std::sqrt(double(cs.x) * cs.x + double(cs.z) * cs.z) / 2.0;
        const double dx = x - p.pos.x, dz = z - p.pos.z, reach = half_diagonal + CLEARANCE;
        if (dx * dx + dz * dz < reach * reach) return false;
    }
    return true;
}

bool House::_open_between(double ax, double az, double bx, double bz) const {
    for (const Block& b : blocks)
        if (_blocks_avatar(b) && segment_crosses(ax, az, bx, bz, b.centre.x - b.half.x, b.centre.y - b.half.y,
                                                 b.centre.x + b.half.x, b.centre.y + b.half.y))
            return false;
    return true;
}

std::vector<glm::vec3> House::_fill_slots(const glm::vec2& centre, double spread, int count,
                                          std::vector<glm::vec3>& taken) const {
    std::vector<glm::vec3> out;
    if (count <= 0) return out;
    const std::vector<Candidate> all = candidates(centre, spread, bounds);
    // First only points in the open space of the spawn point itself; then anywhere clear.
    for (int pass = 0; pass < 2 && int(out.size()) < count; ++pass) {
        for (const Candidate& c : all) {
            if (int(out.size()) >= count) break;
            bool near = false;
            for (const glm::vec3& t : taken) {
                const double dx = c.x - t.x, dz = c.z - t.z;
                near = near || dx * dx + dz * dz < MIN_GAP * MIN_GAP;
            }
            if (near || !_clear_start(c.x, c.z)) continue;
            if (pass == 0 && !_open_between(centre.x, centre.y, c.x, c.z)) continue;
            const glm::vec3 p(float(c.x), SPAWN_Y, float(c.z));
            out.push_back(p);
            taken.push_back(p);
        }
    }
    // A level with no room at all: the spawn point itself, rather than nothing.
    while (int(out.size()) < count) out.emplace_back(centre.x, SPAWN_Y, centre.y);
    return out;
}

const SpawnSlots& House::spawn_slots(int hiders, int seekers) const {
    const std::pair<int, int> key{std::max(hiders, 0), std::max(seekers, 0)};
    auto it = _slots.starts.find(key);
    if (it != _slots.starts.end()) return it->second;
    std::vector<glm::vec3> taken;
    SpawnSlots s;
    // The seekers' smaller area goes first; the hiders keep their distance from it. A seeker who
    // leaves must not move the hiders' slots under those still standing on them.
    s.seekers =
        _fill_slots(def->seeker_spawn, House::SEEKER_SPREAD, std::max(key.second, SEEKER_RESERVE), taken);
    s.seekers.resize(size_t(key.second));
    s.hiders = _fill_slots(def->hider_spawn, House::HIDER_SPREAD, key.first, taken);
    return _slots.starts.emplace(key, std::move(s)).first->second;
}

const SpawnSlots& House::late_slots(int capacity) const {
    capacity = std::max(capacity, 0);
    auto it = _slots.late.find(capacity);
    if (it != _slots.late.end()) return it->second;
    // The fullest start there can be: every start of fewer stands on a part of it.
    const SpawnSlots& full = spawn_slots(capacity, SEEKER_RESERVE);
    std::vector<glm::vec3> taken = full.seekers;
    taken.insert(taken.end(), full.hiders.begin(), full.hiders.end());
    SpawnSlots s;
    s.seekers = _fill_slots(def->seeker_spawn, House::SEEKER_SPREAD, capacity, taken);
    s.hiders = _fill_slots(def->hider_spawn, House::HIDER_SPREAD, capacity, taken);
    return _slots.late.emplace(capacity, std::move(s)).first->second;
}

}  // namespace game
