#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "engine/nav/astar.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "engine/render/material.h"
#include "engine/render/scene.h"
#include "game/collision_layers.h"
#include "game/level/maps.h"

namespace game {

// One placed prop of the level.
struct PropRecord {
    int type = 0;
    glm::vec3 pos{0.0f};  // centre of the footprint on the ground
    float yaw = 0.0f;     // radians, 0 facing -z
    float radius = 0.0f;  // props::radius(type)
    tob::StaticBody3D* node = nullptr;
};

// The ground footprint of a piece of the static level that stands in the way (a wall, a fence, a
// solid): an axis-aligned rectangle, round solids by their bounding square.
struct Block {
    glm::vec2 centre{0.0f};  // (x, z)
    glm::vec2 half{0.0f};
    float bottom = 0.0f, top = 0.0f;
};

// Something round that stands in a walker's way for a while, outside the level's own list: a
// disguised pawn.
struct RoundObstacle {
    glm::vec2 centre{0.0f};  // (x, z)
    float radius = 0.0f;
};

// Where the participants of a round start, slot k for the k-th of each role.
struct SpawnSlots {
    std::vector<glm::vec3> hiders, seekers;
};

// The level: turns a map definition into ground, floors, walls, scenery and fence with colliders,
// places the round's props from a seed, answers where things are, and finds walking paths. The
// node stands at the world's origin; its bodies live in the collision world it is given.
class House : public tob::Node3D {
  public:
    static constexpr float DOOR_W = 8.0f;

    explicit House(tob::CollisionWorld& world);

    int map_id = 0;
    const maps::MapDef* def;
    maps::Rect bounds;
    std::vector<PropRecord> props;
    std::vector<int> types_present;
    std::vector<Block> blocks;
    tob::AStar astar;

    // Builds the static level of map `id` (taken modulo the map count) and its navigation graph.
    // Once per level node, before build_props.
    void build_static(int id);
    // Replaces every placed prop: the furniture, then the scatter drawn from `seed`. The same map
    // and seed give the same props on every device.
    void build_props(int64_t seed);
    // Takes every body of this level out of the queries at once, for a level that is freed at the
    // end of the frame while its successor is already built.
    void retire();

    // The first room, in list order, that holds the point's ground position; -1 in the yard.
    int room_of(const glm::vec3& p) const;
    std::string room_name(const glm::vec3& p) const;
    // A point for a bot to walk to, drawn from the bot's own generator.
    glm::vec3 random_place(tob::Pcg32& rng) const;
    // Start points around the map's spawns, at least 2 apart and clear of the level and the props:
    // inside the spawn areas as far as they hold everybody clear, further out where they do not.
    // The same on every peer for the same level and props. Up to SEEKER_RESERVE seekers, the hiders'
    // slots do not depend on the seekers' count, and k hiders' slots are the first k of any more's.
    const SpawnSlots& spawn_slots(int hiders, int seekers) const;
    // Slots for those who begin a round already under way, `capacity` of each role: clear of every
    // slot of any round's start with up to `capacity` hiders and SEEKER_RESERVE seekers.
    const SpawnSlots& late_slots(int capacity) const;
    static constexpr int SEEKER_RESERVE = 2;
    // How far from the map's spawn points the start areas reach along x and z. The seekers start
    // in a corner of the map; their area reaches far enough in that a first view from it can keep
    // the fence out of its lower part.
    static constexpr float HIDER_SPREAD = 4.0f, SEEKER_SPREAD = 12.0f;
    // Whether a disc of radius r on the ground at p reaches into the footprint of a placed prop (its
    // model's box or its collision box, whichever reaches further).
    bool overlaps_prop(const glm::vec3& p, float r) const;
    // How far a ground point is from the nearest placed prop, wall, fence or solid (0 inside one),
    // at most MAX_ROOM.
    static constexpr float MAX_ROOM = 100.0f;
    float room_at(const glm::vec3& p) const;
    // Inside a room: that room's props, however far. In the yard: yard props within `radius`.
    std::vector<PropRecord> props_in_area(const glm::vec3& p, float radius) const;
    // Points to walk through from `from` to `to`, ending with `to`: through the doors and along the
    // yard, and around the placed props and the `others` in the way.
    std::vector<glm::vec3> path(const glm::vec3& from, const glm::vec3& to,
                                const std::vector<RoundObstacle>& others = {}) const;

    glm::vec2 _room_center(int i) const;

    tob::StaticBody3D* _box(const glm::vec3& centre, const glm::vec3& size, const std::string& colour,
                            uint32_t layer = LAYER_LEVEL);
    tob::StaticBody3D* _cyl_solid(const glm::vec3& centre, const glm::vec3& size, const std::string& colour,
                                  bool glow = false);
    void _block(const glm::vec3& centre, const glm::vec3& size);
    tob::MeshInstance3D* _deco(const glm::vec3& centre, const glm::vec3& size, const std::string& colour,
                               bool round = false);
    // What is left of the rectangles once `cut` is taken out of each.
    static std::vector<maps::Rect> _without(const std::vector<maps::Rect>& pieces, const maps::Rect& cut);
    // The solid pieces [start, end] of a wall from a to b between its door gaps.
    static std::vector<std::pair<float, float>> _segments(float a, float b, std::vector<float> doors);
    // The shared level material of a colour (six hex digits) and glow flag.
    static tob::MaterialRef _level_material(const std::string& colour, bool glow);

    void _build_nav();
    // Whether one could walk straight from a to b: no wall crosses the line between them at the
    // level's sight height, whatever the two points' own heights.
    bool _walk_line_clear(const glm::vec3& a, const glm::vec3& b) const;
    // The graph node from which to enter the graph at p; -1 when the graph is empty.
    int _node_of(const glm::vec3& p) const;
    // The points walked from `from`, with corner points added wherever a leg would run into a
    // placed prop's collision box or one of `others`.
    std::vector<glm::vec3> _around_obstacles(const glm::vec3& from, const std::vector<glm::vec3>& points,
                                             const std::vector<RoundObstacle>& others) const;

    bool _free_spot(const glm::vec3& p, double r, const glm::vec2& centre) const;
    bool _clear_of_yard_paths(const glm::vec3& p, double r) const;
    // Whether the footprint of type t at p keeps clear of every wall, however it is turned.
    bool _clear_of_walls(const glm::vec3& p, int t) const;
    void _add_prop(int t, const glm::vec3& pos, float yaw);

    bool _blocks_avatar(const Block& b) const;
    bool _clear_start(double x, double z) const;
    bool _open_between(double ax, double az, double bx, double bz) const;
    std::vector<glm::vec3> _fill_slots(const glm::vec2& centre, double spread, int count,
                                       std::vector<glm::vec3>& taken) const;

    tob::Node3D* props_container() const { return _props_root; }

  private:
    void _build_walls();
    void _build_fence();
    void _scatter_rooms(tob::Pcg32& rng);
    void _scatter_yard(tob::Pcg32& rng);

    tob::CollisionWorld& _world;
    tob::Node3D* _props_root = nullptr;
    // Worked out once per prop layout: the start slots per participant count, the late ones per
    // capacity.
    struct SlotCache {
        std::map<std::pair<int, int>, SpawnSlots> starts;
        std::map<int, SpawnSlots> late;
        void clear() {
            starts.clear();
            late.clear();
        }
    };
    mutable SlotCache _slots;
};

}  // namespace game
