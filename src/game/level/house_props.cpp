/*
 * Places a round's props: the map's own furniture first, then random props in the rooms, then in
 * the yard. build_props clears the previous round and drives the rest with one generator, so each
 * scatter step depends on how many draws the earlier ones made. Scattering works by rejection:
 * draw a type and a point, test it against doors, scenery, walls, paths and the props placed so
 * far, and keep it only if every test passes. _add_prop makes the body and its record together,
 * and later tests read those records.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/catalog/props.h"
#include "game/level/house.h"

// Every peer must draw the same layout from a seed: the decisions below use only + - * / on
// doubles and the generator's draws, in a fixed order.
namespace game {

namespace {

constexpr int ROOM_TRIES = 80;
constexpr int YARD_TRIES = 300;
constexpr double ROOM_MARGIN = 2.5;
constexpr double YARD_MARGIN = 2.0;
constexpr double CENTRE_CLEARANCE = 6.0;
constexpr double DOOR_CLEARANCE = 6.5;
constexpr double SOLID_CLEARANCE = 8.0;
constexpr double PROP_GAP = 1.0;
constexpr double WAYPOINT_CLEARANCE = 5.0;
constexpr double YARD_PATH_CLEARANCE = 2.5;
constexpr double BUILDING_CLEARANCE = 2.0;
// Air between a scattered prop's footprint and a wall, which is one unit thick.
constexpr double WALL_GAP = 0.3;
constexpr double WALL_HALF = 0.5;
// A centre this far away disables the centre test of _free_spot.
const glm::vec2 NO_CENTRE(100000.0f, 100000.0f);

double dist2(double ax, double az, double bx, double bz) {
    const double dx = ax - bx, dz = az - bz;
    return dx * dx + dz * dz;
}

bool closer_than(const glm::vec3& p, double x, double z, double d) {
    return dist2(p.x, p.z, x, z) < d * d;
}

}  // namespace

bool House::_free_spot(const glm::vec3& p, double r, const glm::vec2& centre) const {
    // Comparisons use squared distances. The prop's radius is added to each clearance, so the gap
    // is measured from its rim rather than its centre.
    if (closer_than(p, centre.x, centre.y, CENTRE_CLEARANCE + r)) return false;
    for (const auto& d : def->doors)
        if (closer_than(p, d.pos.x, d.pos.y, DOOR_CLEARANCE + r)) return false;
    for (const auto& s : def->solids)
        if (closer_than(p, s.centre.x, s.centre.z, r + SOLID_CLEARANCE)) return false;
    // Sees furniture and earlier scattered props alike, which makes the result depend on placing
    // order.
    for (const auto& other : props)
        if (closer_than(p, other.pos.x, other.pos.z, r + double(other.radius) + PROP_GAP)) return false;
    return true;
}

bool House::_clear_of_walls(const glm::vec3& p, int t) const {
    // The footprint's half diagonal holds it however it is turned.
    const glm::vec3 s = props::size(t);
    // A 3 by 4 footprint has a diagonal of 5, so its reach is 2.5 + 0.5 + 0.3 = 3.3 from the
    // wall's centre line.
    const double reach = std::sqrt(double(s.x) * s.x + double(s.z) * s.z) / 2.0 + WALL_HALF + WALL_GAP;
    // The whole span counts as wall, door gaps included.
    for (const auto& w : def->walls) {
        const bool along_x = w.axis == maps::Axis::z;
        const double run = along_x ? p.x : p.z, across = double(along_x ? p.z : p.x) - w.coord;
        const double lo = std::min(w.from, w.to), hi = std::max(w.from, w.to);
        // Distance beyond the wall's nearer end, or zero alongside it. For a wall from 0 to 10 and
        // a prop at 12, one unit off the line, past is 2 and the squared distance 5, so a reach of
        // 3.3 (squared 10.89) rejects it.
        const double past = run < lo ? lo - run : (run > hi ? run - hi : 0.0);
        if (past * past + across * across < reach * reach) return false;
    }
    return true;
}

bool House::_clear_of_yard_paths(const glm::vec3& p, double r) const {
    const auto& yard = def->yard;
    const size_t n = yard.size();
    if (n < 2) return true;
    // An open path of n points has n - 1 segments; a ring has one more, for which the modulo below
    // leads back to point 0.
    const size_t segments = def->yard_ring ? n : n - 1;
    const double limit = r + YARD_PATH_CLEARANCE;
    for (size_t k = 0; k < segments; ++k) {
        const glm::vec2 a = yard[k], b = yard[(k + 1) % n];
        const double ex = double(b.x) - a.x, ez = double(b.y) - a.y;
        const double len2 = ex * ex + ez * ez;
        // Projects p onto the segment as a fraction of its length, then clamps to the ends. From
        // (0, 0) to (10, 0), p = (12, 3) gives 1.2, clamped to 1, so the squared distance is 4 + 9
        // = 13. Two equal waypoints give length zero and are treated as a point, which avoids
        // dividing by zero.
        double t = len2 > 0.0 ? ((double(p.x) - a.x) * ex + (double(p.z) - a.y) * ez) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        if (dist2(p.x, p.z, a.x + t * ex, a.y + t * ez) < limit * limit) return false;
    }
    return true;
}

void House::_add_prop(int t, const glm::vec3& pos, float yaw) {
    // The box is raised by half its height so that it stands on the body's origin at ground level.
    const glm::vec3 cs = props::collide_size(t);
    auto body = std::make_unique<tob::StaticBody3D>(
        _world, tob::CollisionShape::box(cs, {0.0f, cs.y / 2.0f, 0.0f}), LAYER_PROPS);
    body->name = props::name_of(t);
    body->position = pos;
    body->rotation.y = yaw;
    body->add_child(props::instance(t));
    auto* node = static_cast<tob::StaticBody3D*>(_props_root->add_child(std::move(body)));
    // The record's node pointer does not own the body; the tree under _props_root does. That is
    // why build_props clears the records along with the bodies.
    props.push_back({t, pos, yaw, props::radius(t), node});
}

void House::build_props(int64_t seed) {
    // The container is added by build_static, which therefore has to run first.
    if (!_props_root) return;
    if (is_inside_tree()) {
        // Freed at the end of the frame, as nodes are, so nothing holding one this frame dangles.
        for (const auto& c : _props_root->children()) c->queue_free();
    } else {
        while (_props_root->child_count() > 0) _props_root->remove_child(_props_root->child(0));
    }
    props.clear();
    // Cached start slots were tested against the old props and would be stale now.
    _slots.clear();

    // Furniture goes in untested and before any scattering, so that scattered props keep clear of
    // it. Its yaw is in degrees in the map and in radians in the record.
    for (const auto& f : def->furniture) _add_prop(f.type, {f.x, 0.0f, f.z}, glm::radians(f.yaw));

    tob::Pcg32 rng(static_cast<uint64_t>(seed));
    _scatter_rooms(rng);
    _scatter_yard(rng);

    // Each type once, in order of first appearance.
    types_present.clear();
    for (const auto& p : props)
        if (std::find(types_present.begin(), types_present.end(), p.type) == types_present.end())
            types_present.push_back(p.type);
}

void House::_scatter_rooms(tob::Pcg32& rng) {
    const auto& pool = def->scatter_in;
    if (pool.empty()) return;
    for (size_t i = 0; i < def->rooms.size(); ++i) {
        const maps::Room& room = def->rooms[i];
        auto quota = def->room_n.find(room.name);
        // A quota under the room's name overrides the general count, and a quota of zero keeps the
        // room empty. The count is an upper limit: a crowded room stops after ROOM_TRIES.
        const int want = quota != def->room_n.end() ? quota->second : def->scatter_in_n;
        const maps::Rect& rect = room.rect;
        const glm::vec2 centre = _room_center(static_cast<int>(i));
        int placed = 0;
        for (int tries = 0; placed < want && tries < ROOM_TRIES; ++tries) {
            const int t =
                pool[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1))];
            const double r = props::radius(t);
            // Leaves the ranges below at least one unit wide: with r = 1.5 a room needs 9 units,
            // and the margins take 8 of them. A type too big for the room still uses up a try and
            // a draw.
            if (rect.width < 2.0 * r + 6.0 || rect.depth < 2.0 * r + 6.0) continue;
            const double x =
                rng.randf_range(rect.x + ROOM_MARGIN + r, double(rect.x) + rect.width - ROOM_MARGIN - r);
            const double z =
                rng.randf_range(rect.z + ROOM_MARGIN + r, double(rect.z) + rect.depth - ROOM_MARGIN - r);
            const glm::vec3 p(static_cast<float>(x), 0.0f, static_cast<float>(z));
            // Where rooms overlap, the point may belong to an earlier room, whose own quota covers
            // it.
            if (room_of(p) != static_cast<int>(i)) continue;
            if (!_free_spot(p, r, centre) || !_clear_of_walls(p, t)) continue;
            // Drawn only for an accepted point. Moving this draw above the tests, or changing what
            // they accept, shifts every later draw and so the rest of the layout for the same
            // seed.
            const double u = rng.randf();
            _add_prop(t, p, static_cast<float>(u * 2.0 * std::numbers::pi));
            ++placed;
        }
    }
}

void House::_scatter_yard(tob::Pcg32& rng) {
    const auto& pool = def->scatter_out;
    if (pool.empty()) return;
    const maps::Rect& b = bounds;
    const maps::Rect& building = def->building;
    int placed = 0;
    for (int tries = 0; placed < def->scatter_out_n && tries < YARD_TRIES; ++tries) {
        const int t = pool[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1))];
        const double r = props::radius(t);
        const double x = rng.randf_range(b.x + YARD_MARGIN + r, double(b.x) + b.width - YARD_MARGIN - r);
        const double z = rng.randf_range(b.z + YARD_MARGIN + r, double(b.z) + b.depth - YARD_MARGIN - r);
        const glm::vec3 p(static_cast<float>(x), 0.0f, static_cast<float>(z));
        // Maps without a main building have an empty rectangle and skip this test; otherwise the
        // building is grown on all sides by the clearance plus the prop's radius.
        if (building.width > 0.0f) {
            const double grow = BUILDING_CLEARANCE + r;
            if (p.x >= building.x - grow && p.z >= building.z - grow &&
                p.x < building.x + building.width + grow && p.z < building.z + building.depth + grow)
                continue;
        }
        bool near_waypoint = false;
        for (const auto& w : def->yard)
            near_waypoint = near_waypoint || closer_than(p, w.x, w.y, WAYPOINT_CLEARANCE + r);
        // The yard has no centre to keep free, so the far-off point stands in for it and that test
        // passes.
        if (near_waypoint || !_free_spot(p, r, NO_CENTRE) || !_clear_of_yard_paths(p, r) ||
            !_clear_of_walls(p, t))
            continue;
        const double u = rng.randf();
        _add_prop(t, p, static_cast<float>(u * 2.0 * std::numbers::pi));
        ++placed;
    }
}

}  // namespace game
