#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/scene.h"

// The prop catalogue: every thing a hider can turn into and a level can be furnished with. A type is
// named by its index everywhere, and the index travels between peers, so the table's order is fixed.
namespace game::props {

inline constexpr int CHAIR = 0;
inline constexpr int TABLE = 1;
inline constexpr int SOFA = 2;
inline constexpr int BED = 3;
inline constexpr int LAMP = 4;
inline constexpr int BOX = 5;
inline constexpr int BIG_BOX = 6;
inline constexpr int PLANT = 7;
inline constexpr int FRIDGE = 8;
inline constexpr int TV = 9;
inline constexpr int SHELF = 10;
inline constexpr int TRASH = 11;
inline constexpr int BALL = 12;
inline constexpr int BARREL = 13;
inline constexpr int BATH = 14;
inline constexpr int TREE = 15;
inline constexpr int BUSH = 16;
inline constexpr int CONE = 17;
inline constexpr int TEDDY = 18;
inline constexpr int BLOCK = 19;
inline constexpr int TOILET = 20;
inline constexpr int DESK = 21;
inline constexpr int BOARD = 22;
inline constexpr int LOCKER = 23;
inline constexpr int GLOBE = 24;
inline constexpr int PIANO = 25;
inline constexpr int VAULT = 26;
inline constexpr int CART = 27;
inline constexpr int CRATE = 28;
inline constexpr int MELON = 29;
inline constexpr int MILK = 30;
inline constexpr int COUNTER = 31;
inline constexpr int STORE_SHELF = 32;
inline constexpr int BENCH = 33;
inline constexpr int SLIDE = 34;
inline constexpr int STREETLAMP = 35;
inline constexpr int HYDRANT = 36;
inline constexpr int POSTBOX = 37;
inline constexpr int VENDING = 38;
inline constexpr int ROCK = 39;
inline constexpr int CLOCK = 40;
inline constexpr int WASHER = 41;
inline constexpr int DOGHOUSE = 42;
inline constexpr int MUSHROOM = 43;
inline constexpr int CAR = 44;
inline constexpr int PALM = 45;
inline constexpr int PARASOL = 46;
inline constexpr int DECKCHAIR = 47;
inline constexpr int SANDCASTLE = 48;
inline constexpr int SURFBOARD = 49;
inline constexpr int SWIMRING = 50;
inline constexpr int COOLER = 51;
inline constexpr int BOAT = 52;
inline constexpr int LIFEGUARD = 53;
inline constexpr int TENT = 54;
inline constexpr int LOG = 55;
inline constexpr int STUMP = 56;
inline constexpr int LANTERN = 57;
inline constexpr int BACKPACK = 58;
inline constexpr int CANOE = 59;
inline constexpr int PINE = 60;
inline constexpr int SNOWMAN = 61;
inline constexpr int SLED = 62;
inline constexpr int GIFT = 63;
inline constexpr int XMAS_TREE = 64;
inline constexpr int SNOWPILE = 65;
inline constexpr int IGLOO = 66;
inline constexpr int HAYBALE = 67;
inline constexpr int PUMPKIN = 68;
inline constexpr int SCARECROW = 69;
inline constexpr int TRACTOR = 70;
inline constexpr int WELL = 71;
inline constexpr int CHICKEN = 72;
inline constexpr int BUCKET = 73;
inline constexpr int COW = 74;
inline constexpr int CONSOLE = 75;
inline constexpr int ROCKET = 76;
inline constexpr int OXYGEN = 77;
inline constexpr int SATELLITE = 78;
inline constexpr int ALIEN_PLANT = 79;
inline constexpr int SPACESUIT = 80;
inline constexpr int POD = 81;

struct PropType {
    std::string_view name;  // shown to players
    glm::vec3 size;         // the box the model fills: width x, height y, depth z; front toward -z
};

inline constexpr int TYPE_COUNT = 82;
extern const std::array<PropType, TYPE_COUNT> TYPES;

// Narrower collision boxes for the types whose canopy or crown must not block movement.
struct CollideOverride {
    int type;
    glm::vec3 size;
};
extern const std::array<CollideOverride, 6> COLLIDE;

int count();
// The accessors read an index outside 0..count()-1 as the nearest end of the table.
glm::vec3 size(int t);
std::string name_of(int t);
// Half the larger of the footprint's width and depth.
float radius(int t);
// The override for t when there is one, otherwise the size narrowed to 0.9 across the ground.
glm::vec3 collide_size(int t);

// One primitive of a model, in the model frame (origin at the footprint's centre on the ground, front
// toward -z). `dims` is read by kind: box and prism (width, height, depth); cylinder (bottom radius,
// height, top radius); sphere (radius, height, unused); torus (inner radius, outer radius, unused).
// `rotation` holds Euler angles in degrees, applied about z, then x, then y.
struct Part {
    char kind;  // 'b' box, 'p' prism, 'c' cylinder, 't' torus, anything else a sphere
    glm::vec3 pos;
    glm::vec3 dims;
    glm::vec3 colour;
    bool glow = false;
    glm::vec3 rotation{0.0f};
};
using PartList = std::vector<Part>;

// Merges a part list into one mesh with one surface per colour and glow flag, in the order in which
// they first occur.
tob::Mesh _merge(const PartList& parts);
// The merged model of type t, built on first use and shared; an index outside the catalogue is
// a magenta box, so a bad form shows up instead of posing as a chair.
tob::MeshRef mesh(int t);
// A new visible node showing mesh(t), owned by the caller.
std::unique_ptr<tob::MeshInstance3D> instance(int t);
// The shared prop material of a colour, glowing in that colour when asked.
tob::MaterialRef _mat(glm::vec3 c, bool glow);

// The part list of t. _parts handles the house (CHAIR to TOILET) and hands every other index on with
// the shared wood, dark and white colours; _parts2 handles DESK to CAR, _parts3 the rest and gives
// any index outside the catalogue the magenta box.
PartList _parts(int t);
PartList _parts2(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white);
PartList _parts3(int t, glm::vec3 wood, glm::vec3 dark, glm::vec3 white);

}  // namespace game::props
