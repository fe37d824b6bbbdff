/*
 * Builds the fixed part of a level: ground, floors, decoration, walls, scenery and fence, then the
 * navigation graph and the empty container for props. build_static sets the definition and bounds
 * first, because every step after it reads them, and it must run before build_props. Solid pieces
 * go through _box or _cyl_solid, which create a collision body with its mesh and record the
 * footprint in blocks; decoration goes through _deco and is only drawn. The recorded blocks are
 * what the start slots and free-space queries test, so no physics query is needed there.
 */
#include <algorithm>
#include <map>
#include <memory>

#include "engine/render/primitives.h"
#include "game/colour.h"
#include "game/level/house.h"

namespace game {

namespace {

constexpr float LEVEL_ROUGHNESS = 0.8f;
constexpr float LEVEL_GLOW_ENERGY = 1.2f;
constexpr int SOLID_SEGMENTS = 24;
constexpr int DECO_SEGMENTS = 40;
constexpr float FENCE_H = 5.0f;
constexpr float TRIM_H = 1.2f;

// The surface is taken by value and moved into a new mesh, so each call gives a mesh of its own
// while the material may be shared.
tob::MeshRef single_surface(tob::Surface surface, tob::MaterialRef material) {
    surface.material = std::move(material);
    auto mesh = std::make_shared<tob::Mesh>();
    mesh->surfaces.push_back(std::move(surface));
    return mesh;
}

}  // namespace

// Map 0 stands in until build_static picks one, so def is not null from the start.
House::House(tob::CollisionWorld& world) : def(&maps::get_map(0)), bounds(def->bounds), _world(world) {
    name = "house";
    // Walls, scenery and props hold still; what moves (pawns, disguises) lives elsewhere.
    is_static = true;
}

tob::MaterialRef House::_level_material(const std::string& colour, bool glow) {
    // Shared by all houses for the life of the program. Every piece of one colour holds the same
    // material, so changing it on one piece changes them all. The glowing variant gets its own
    // key, such as "ff0000+glow".
    static std::map<std::string, tob::MaterialRef> cache;
    const std::string key = colour + (glow ? "+glow" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<tob::Material>();
    const glm::vec3 c = colours::hex(colour);
    m->albedo = glm::vec4(c, 1.0f);
    m->roughness = LEVEL_ROUGHNESS;
    if (glow) {
        m->emission = c;
        m->emission_energy = LEVEL_GLOW_ENERGY;
    }
    cache.emplace(key, m);
    return m;
}

tob::StaticBody3D* House::_box(const glm::vec3& centre, const glm::vec3& size, const std::string& colour,
                               uint32_t layer) {
    auto body = std::make_unique<tob::StaticBody3D>(_world, tob::CollisionShape::box(size), layer);
    body->position = centre;
    // Only pieces on the level layer become blocks. The ground slab uses the props layer and so
    // never counts as an obstacle.
    if (layer == LAYER_LEVEL) _block(centre, size);
    body->add<tob::MeshInstance3D>(single_surface(tob::make_box(size), _level_material(colour, false)));
    return static_cast<tob::StaticBody3D*>(add_child(std::move(body)));
}

tob::StaticBody3D* House::_cyl_solid(const glm::vec3& centre, const glm::vec3& size,
                                     const std::string& colour, bool glow) {
    auto shape = tob::CollisionShape::cylinder(std::max(size.x, size.z), size.y);
    auto body = std::make_unique<tob::StaticBody3D>(_world, shape, LAYER_LEVEL);
    body->position = centre;
    // A tapered cylinder collides with its wider radius over its full height, and its block is the
    // square around that circle. With radii 2 and 1 the mesh narrows to 1, but the block stays 4
    // by 4.
    const float r = std::max(size.x, size.z);
    _block(centre, {2.0f * r, size.y, 2.0f * r});
    body->add<tob::MeshInstance3D>(single_surface(tob::make_cylinder(size.x, size.z, size.y, SOLID_SEGMENTS),
                                                  _level_material(colour, glow)));
    return static_cast<tob::StaticBody3D*>(add_child(std::move(body)));
}

void House::_block(const glm::vec3& centre, const glm::vec3& size) {
    // Stored as centre and half size on the ground, where the second component is world z, plus
    // the heights of the bottom and top.
    blocks.push_back({{centre.x, centre.z},
                      {size.x / 2.0f, size.z / 2.0f},
                      centre.y - size.y / 2.0f,
                      centre.y + size.y / 2.0f});
}

tob::MeshInstance3D* House::_deco(const glm::vec3& centre, const glm::vec3& size, const std::string& colour,
                                  bool round) {
    tob::Surface s = round ? tob::make_cylinder(size.x, size.x, size.y, DECO_SEGMENTS) : tob::make_box(size);
    auto* m = add<tob::MeshInstance3D>(single_surface(std::move(s), _level_material(colour, false)));
    m->position = centre;
    return m;
}

// Cuts one rectangle out of every piece, leaving up to four strips of each that do not overlap. A
// 10 by 10 piece at the origin with a cut over x 4 to 6 and z 3 to 5 leaves 4 by 10 on either
// side, then 2 by 3 and 2 by 5: 96 of the 100 square units, the cut having taken 4.
std::vector<maps::Rect> House::_without(const std::vector<maps::Rect>& pieces, const maps::Rect& cut) {
    std::vector<maps::Rect> out;
    for (const maps::Rect& r : pieces) {
        const float x0 = std::max(r.x, cut.x), x1 = std::min(r.x + r.width, cut.x + cut.width);
        const float z0 = std::max(r.z, cut.z), z1 = std::min(r.z + r.depth, cut.z + cut.depth);
        // Pieces that merely touch the cut are kept whole.
        if (x0 >= x1 || z0 >= z1) {
            out.push_back(r);
            continue;
        }
        // The strips left and right of the cut run the full depth; those before and behind it only
        // span the cut's width.
        if (x0 > r.x) out.push_back({r.x, r.z, x0 - r.x, r.depth});
        if (x1 < r.x + r.width) out.push_back({x1, r.z, r.x + r.width - x1, r.depth});
        if (z0 > r.z) out.push_back({x0, r.z, x1 - x0, z0 - r.z});
        if (z1 < r.z + r.depth) out.push_back({x0, z1, x1 - x0, r.z + r.depth - z1});
    }
    return out;
}

// Walks the wall from a to b and returns the stretches between door gaps. With a gap of 4, a wall
// from 0 to 20 with a door at 10 gives 0 to 8 and 12 to 20. The doors are copied because they are
// sorted here and the map lists them in any order.
std::vector<std::pair<float, float>> House::_segments(float a, float b, std::vector<float> doors) {
    std::sort(doors.begin(), doors.end());
    std::vector<std::pair<float, float>> pieces;
    float cur = a;
    for (float d : doors) {
        const float gap_start = d - DOOR_W / 2.0f;
        // A gap that starts at or before the current position leaves no wall in front of it, so no
        // empty piece is made.
        if (gap_start > cur) pieces.emplace_back(cur, gap_start);
        cur = d + DOOR_W / 2.0f;
    }
    if (b > cur) pieces.emplace_back(cur, b);
    return pieces;
}

void House::build_static(int id) {
    map_id = id;
    def = &maps::get_map(id);
    bounds = def->bounds;

    // The slab sits on the props layer so that sight rays and the camera arm pass through it. It and
    // the room floors lie flat under everything else: they take shadows but have none to cast.
    tob::StaticBody3D* slab = _box({0.0f, -1.0f, 0.0f}, {420.0f, 2.0f, 420.0f}, def->ground, LAYER_PROPS);
    // The slab's mesh is reachable only as a child of the body that _box returns.
    for (const auto& c : slab->children())
        if (auto* m = dynamic_cast<tob::MeshInstance3D*>(c.get())) m->cast_shadow = false;

    // Where rooms overlap, the floor belongs to the first of them (as room_of says): the others leave
    // that part out rather than fight it for the same depth.
    for (size_t i = 0; i < def->rooms.size(); ++i) {
        std::vector<maps::Rect> pieces{def->rooms[i].rect};
        // Room 0 keeps its full rectangle; room 2 loses what rooms 0 and 1 cover, and may end up
        // with no floor pieces at all.
        for (size_t k = 0; k < i; ++k) pieces = _without(pieces, def->rooms[k].rect);
        for (const maps::Rect& p : pieces) {
            const glm::vec2 c = p.centre();
            // Centred at 0.03 with a height of 0.06, the floor rests on the slab's top at y = 0.
            _deco({c.x, 0.03f, c.y}, {p.width, 0.06f, p.depth}, def->rooms[i].floor)->cast_shadow = false;
        }
    }
    for (const auto& d : def->decos) _deco(d.centre, d.size, d.colour, d.round);

    _build_walls();

    for (const auto& s : def->solids) {
        if (s.shape == maps::Shape::cylinder)
            _cyl_solid(s.centre, s.size, s.colour, s.glow);
        else
            _box(s.centre, s.size, s.colour);
    }

    _build_fence();
    _build_nav();

    auto container = std::make_unique<tob::Node3D>();
    container->name = "props";
    _props_root = static_cast<tob::Node3D*>(add_child(std::move(container)));
}

namespace {
// Visits the whole subtree, since bodies hang at different depths: walls directly under the house,
// props under their container.
void retire_bodies(tob::Node& n) {
    if (auto* body = dynamic_cast<tob::CollisionBody3D*>(&n)) body->set_collision_layer(LAYER_NONE);
    for (const auto& c : n.children()) retire_bodies(*c);
}
}  // namespace

void House::retire() {
    // The nodes stay in place and keep their meshes; only their collision layers change.
    retire_bodies(*this);
}

void House::_build_walls() {
    const float h = def->wall_h;
    for (const auto& w : def->walls) {
        for (const auto& [a, b] : _segments(w.from, w.to, w.doors)) {
            // Each piece reaches half a unit past its ends so that pieces close the corners.
            const float mid = (a + b) / 2.0f;
            // A piece from 0 to 8 becomes 9 long about 4, covering -0.5 to 8.5. The same overlap
            // narrows each door opening by half a unit on either side.
            const float length = b - a + 1.0f;
            // The axis names the fixed coordinate, not the direction: an Axis::z wall lies on z =
            // coord and its length goes into x.
            if (w.axis == maps::Axis::z) {
                _box({mid, h / 2.0f, w.coord}, {length, h, 1.0f}, def->wall);
                // The trim is 1.2 thick against the wall's 1, so it shows 0.1 on each face.
                _deco({mid, TRIM_H / 2.0f, w.coord}, {length, TRIM_H, TRIM_H}, def->trim);
            } else {
                _box({w.coord, h / 2.0f, mid}, {1.0f, h, length}, def->wall);
                _deco({w.coord, TRIM_H / 2.0f, mid}, {TRIM_H, TRIM_H, length}, def->trim);
            }
        }
    }
}

void House::_build_fence() {
    const maps::Rect& r = bounds;
    const glm::vec2 c = r.centre();
    const float y = FENCE_H / 2.0f;
    // Each side is centred on the edge of the bounds, so half its thickness lies inside them.
    _box({c.x, y, r.z}, {r.width, FENCE_H, 1.0f}, def->fence);
    _box({c.x, y, r.z + r.depth}, {r.width, FENCE_H, 1.0f}, def->fence);
    _box({r.x, y, c.y}, {1.0f, FENCE_H, r.depth}, def->fence);
    _box({r.x + r.width, y, c.y}, {1.0f, FENCE_H, r.depth}, def->fence);
}

}  // namespace game
