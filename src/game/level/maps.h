#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// The map table: one declarative record per level. Ground points are glm::vec2 holding (x, z), so
// a point's .y is the world z; 3D points and sizes are (x, y, z) with y up. Colours are six hex digits.
namespace game::maps {

// How many maps the table holds; a map id is an index below this.
inline constexpr int MAP_COUNT = 9;
// Any number as a map id: numbers wrap round the map count, negative ones too.
constexpr int wrap(int id) {
    const int k = id % MAP_COUNT;
    return k < 0 ? k + MAP_COUNT : k;
}

// (x, z, width, depth): covers x in [x, x + width) and z in [z, z + depth); all zeros is empty.
struct Rect {
    float x = 0.0f;
    float z = 0.0f;
    float width = 0.0f;
    float depth = 0.0f;

    bool empty() const { return width <= 0.0f; }
    bool has(float px, float pz) const { return px >= x && pz >= z && px < x + width && pz < z + depth; }
    glm::vec2 centre() const { return {x + width * 0.5f, z + depth * 0.5f}; }
};

struct Room {
    std::string name;
    Rect rect;
    std::string floor;
    std::optional<glm::vec2> center;  // navigation centre when it differs from the rect's
};

enum class Axis {
    x,  // the wall runs along z on the line x = coord
    z,  // the wall runs along x on the line z = coord
};

struct Wall {
    Axis axis;
    float coord;
    float from;
    float to;
    std::vector<float> doors;  // centres of the door gaps along the running direction, any order
};

// One end of a door: a room index, or a yard waypoint index when is_yard.
struct DoorSide {
    bool is_yard = false;
    int index = 0;
};

struct Door {
    glm::vec2 pos;
    DoorSide a;  // always a room
    DoorSide b;
};

struct Furniture {
    int type;  // props type constant
    float x;
    float z;
    float yaw;  // degrees
};

enum class Shape { box, cylinder };

// A cylinder's size reads (bottom radius, height, top radius).
struct Solid {
    Shape shape;
    glm::vec3 centre;
    glm::vec3 size;
    std::string colour;
    bool glow = false;
};

// A round deco is a flat disc of radius size.x and height size.y.
struct Deco {
    glm::vec3 centre;
    glm::vec3 size;
    std::string colour;
    bool round = false;
};

struct MapDef {
    std::string name;
    std::optional<std::string> sky;  // missing means "day"
    Rect bounds;
    Rect building;  // empty on maps without a main building
    std::string ground;
    std::string wall;
    std::string trim;
    std::string fence;
    float wall_h;
    std::vector<Room> rooms;
    std::vector<Wall> walls;
    std::vector<Door> doors;
    std::vector<glm::vec2> yard;
    bool yard_ring;
    std::vector<Furniture> furniture;
    std::vector<Solid> solids;
    std::vector<Deco> decos;
    std::vector<int> scatter_in;
    std::vector<int> scatter_out;
    int scatter_in_n;
    int scatter_out_n;
    std::map<std::string, int> room_n;
    glm::vec2 hider_spawn;
    glm::vec2 seeker_spawn;
};

int count();
// The map with index i modulo the map count, taking the non-negative remainder.
const MapDef& get_map(int i);
const std::string& name_of(int i);

}  // namespace game::maps
