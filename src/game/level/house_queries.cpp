/*
 * Answers questions about places in the level: which room a point is in, how much free ground
 * surrounds it, which props are near, and where a random spot might be. Everything works on the
 * ground plane and reads the definition, the prop records and the blocks without changing them.
 * room_of is the base that naming, prop lookup and the scattering of props rest on.
 */
#include <algorithm>
#include <cmath>

#include "game/catalog/props.h"
#include "game/level/ground_box.h"
#include "game/level/house.h"

namespace game {

namespace {
constexpr float PLACE_Y = 0.5f;
constexpr double ROOM_PLACE_CHANCE = 0.7;
constexpr double PLACE_SPREAD = 3.0;

}  // namespace

int House::room_of(const glm::vec3& p) const {
    // The first match wins, so room order decides who owns an overlap; -1 means the point is in no
    // room.
    for (size_t i = 0; i < def->rooms.size(); ++i)
        if (def->rooms[i].rect.has(p.x, p.z)) return static_cast<int>(i);
    return -1;
}

std::string House::room_name(const glm::vec3& p) const {
    const int i = room_of(p);
    return i < 0 ? std::string("마당") : def->rooms[static_cast<size_t>(i)].name;
}

glm::vec2 House::_room_center(int i) const {
    const maps::Room& room = def->rooms[static_cast<size_t>(i)];
    return room.center ? *room.center : room.rect.centre();
}

glm::vec3 House::random_place(tob::Pcg32& rng) const {
    const double u = rng.randf();
    // About seven picks in ten land within 3 units of a room's centre on each axis; without yard
    // waypoints all of them do. The map needs at least one room.
    if (u < ROOM_PLACE_CHANCE || def->yard.empty()) {
        const auto i = rng.randi_range(0, static_cast<int64_t>(def->rooms.size()) - 1);
        const glm::vec2 c = _room_center(static_cast<int>(i));
        const double dx = rng.randf_range(-PLACE_SPREAD, PLACE_SPREAD);
        const double dz = rng.randf_range(-PLACE_SPREAD, PLACE_SPREAD);
        return {static_cast<float>(c.x + dx), PLACE_Y, static_cast<float>(c.y + dz)};
    }
    const auto k = rng.randi_range(0, static_cast<int64_t>(def->yard.size()) - 1);
    const glm::vec2 w = def->yard[static_cast<size_t>(k)];
    return {w.x, PLACE_Y, w.y};
}

namespace {
// Distance from ground point p to the footprint of a placed prop: its model's box or its collision
// box, whichever reaches further, turned by its yaw.
float to_prop(const glm::vec3& p, const PropRecord& q) {
    const glm::vec3 size = glm::max(props::size(q.type), props::collide_size(q.type));
    return GroundBox({q.pos.x, q.pos.z}, glm::vec2(size.x, size.z) * 0.5f, q.yaw).distance({p.x, p.z});
}
}  // namespace

bool House::overlaps_prop(const glm::vec3& p, float r) const {
    for (const PropRecord& q : props)
        if (to_prop(p, q) < r) return true;
    return false;
}

float House::room_at(const glm::vec3& p) const {
    // Starts at the cap, so open ground returns MAX_ROOM and obstacles can only lower it.
    float room = MAX_ROOM;
    for (const PropRecord& q : props) room = std::min(room, to_prop(p, q));
    for (const Block& b : blocks) {
        if (!_blocks_avatar(b)) continue;
        // Blocks are stored without a turn, hence yaw zero.
        room = std::min(room, GroundBox(b.centre, b.half, 0.0f).distance({p.x, p.z}));
    }
    return room;
}

std::vector<PropRecord> House::props_in_area(const glm::vec3& p, float radius) const {
    std::vector<PropRecord> out;
    const int room = room_of(p);
    for (const auto& rec : props) {
        // Indoors the whole room counts and radius is ignored. Outdoors only props outside every
        // room and within radius count, so a prop just behind a wall is left out.
        if (room >= 0) {
            if (room_of(rec.pos) == room) out.push_back(rec);
        } else if (room_of(rec.pos) < 0 && glm::distance(rec.pos, p) <= radius) {
            out.push_back(rec);
        }
    }
    return out;
}

}  // namespace game
