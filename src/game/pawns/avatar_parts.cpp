/*
 * Hangs simple solids under a node of the figure, chiefly the head, to make hats and the face.
 * Most hats are tables of pieces that add_hat picks by name and add_pieces turns into nodes; the
 * crown, the antenna's ball and the helmet's dome are built in code. It all ends in add_part,
 * which sets mesh, material and placing on a new mesh node. Positions are relative to the parent,
 * with y up and the front at -z.
 */
#include "game/pawns/avatar_parts.h"

#include <memory>
#include <numbers>
#include <span>

#include "engine/render/primitives.h"
#include "engine/render/scene.h"
#include "game/pawns/avatar.h"

namespace game::avatar_parts {

namespace {

enum class Shape { Box, Cylinder };

// One solid of a hat: a box of `dims`, or a cylinder of radius dims.x and height dims.y. `turn` is
// in radians about the piece's own centre; a piece with `fixed_color` ignores the hat's colour.
struct Piece {
    Shape shape;
    glm::vec3 dims;
    glm::vec3 centre;
    glm::vec3 turn = glm::vec3(0.0f);
    bool fixed_color = false;
    glm::vec3 color = glm::vec3(1.0f);
};

// The tilted strip lies at negative z, so it falls over the forehead. The side strips reach up
// into the top slab, whose underside is at 1.3 - 0.19 = 1.11, so no gap shows.
constexpr Piece BACON[] = {
    {Shape::Box, {1.38f, 0.38f, 1.38f}, {0.0f, 1.3f, 0.04f}},
    {Shape::Box, {0.3f, 0.8f, 1.3f}, {-0.68f, 0.95f, 0.08f}},
    {Shape::Box, {0.3f, 0.6f, 1.3f}, {0.68f, 1.02f, 0.08f}},
    {Shape::Box, {0.9f, 0.28f, 0.4f}, {-0.2f, 1.12f, -0.58f}, {0.0f, 0.0f, 0.35f}},
};
// The brim runs from z -1.195 to -0.445 while the cylinder ends at 0.66, so its rear part is
// buried in the cap.
constexpr Piece CAP[] = {
    {Shape::Cylinder, {0.66f, 0.36f, 0.0f}, {0.0f, 1.3f, 0.0f}},
    {Shape::Box, {1.0f, 0.1f, 0.75f}, {0.0f, 1.16f, -0.82f}},
};
constexpr Piece BAND[] = {
    {Shape::Cylinder, {0.66f, 0.26f, 0.0f}, {0.0f, 0.98f, 0.0f}},
    {Shape::Box, {0.16f, 0.6f, 0.16f}, {0.18f, 0.75f, 0.72f}, {0.5f, 0.0f, 0.0f}},
    {Shape::Box, {0.16f, 0.55f, 0.16f}, {-0.12f, 0.72f, 0.74f}, {0.7f, 0.0f, 0.0f}},
};
// The back piece hangs from 1.4 down to -0.6, below the head pivot itself.
constexpr Piece HAIR_LONG[] = {
    {Shape::Box, {1.4f, 0.34f, 1.4f}, {0.0f, 1.3f, 0.03f}},
    {Shape::Box, {1.4f, 2.0f, 0.36f}, {0.0f, 0.4f, 0.62f}},
    {Shape::Box, {0.26f, 1.3f, 1.0f}, {-0.68f, 0.75f, 0.2f}},
    {Shape::Box, {0.26f, 1.3f, 1.0f}, {0.68f, 0.75f, 0.2f}},
};
// Only the rod, in its own grey; add_hat puts the ball in the hat's colour over its upper end at
// 2.0.
constexpr Piece ANTENNA[] = {
    {Shape::Cylinder, {0.07f, 0.8f, 0.0f}, {0.0f, 1.6f, 0.0f}, {}, true, {0.6f, 0.6f, 0.65f}},
};
// Only the fixed red crest. A Piece can't describe a dome, so add_hat makes that separately.
constexpr Piece HELMET[] = {
    {Shape::Box, {0.14f, 0.5f, 0.14f}, {0.0f, 1.72f, 0.0f}, {}, true, {0.85f, 0.15f, 0.15f}},
};
constexpr Piece BANDANA[] = {
    {Shape::Cylinder, {0.665f, 0.5f, 0.0f}, {0.0f, 1.05f, 0.0f}},
    {Shape::Box, {0.32f, 0.32f, 0.32f}, {0.0f, 1.0f, 0.72f}},
};

// Just in front of the head's foremost edge: the flat square would otherwise sink into the middle of
// the round head and lose the centre of the picture.
constexpr float FACE_DEPTH = 0.63f;

constexpr float HELMET_RADIUS = 0.74f;
constexpr float HELMET_HEIGHT = 1.48f;
constexpr float HELMET_BASE = 0.78f;

// Cylinders leave dims.z unread, which is why their rows hold 0 there.
void add_pieces(tob::Node3D* head, std::span<const Piece> pieces, glm::vec3 color) {
    for (const Piece& p : pieces) {
        const auto mesh =
            p.shape == Shape::Box ? Avatar::box_mesh(p.dims) : Avatar::cylinder_mesh(p.dims.x, p.dims.y);
        add_part(head, mesh, Avatar::body_material(p.fixed_color ? p.color : color), p.centre, p.turn);
    }
}

void add_crown(tob::Node3D* head, glm::vec3 color) {
    const auto mat = Avatar::body_material(color);
    add_part(head, Avatar::cylinder_mesh(0.5f, 0.32f), mat, {0.0f, 1.42f, 0.0f});
    // One mesh and one material serve all five points.
    const auto point = Avatar::box_mesh({0.16f, 0.32f, 0.16f});
    for (int i = 0; i < 5; ++i) {
        // Steps of 72 degrees starting at +z, the back. The points' centres sit at 0.42, so with
        // half a width of 0.08 they end at the band's radius of 0.5. They start at 1.56, just
        // under the band's top at 1.58, which closes the seam.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
        add_part(head, point, mat, {0.42f * std::sin(a), 1.72f, 0.42f * std::cos(a)});
    }
}

}  // namespace

tob::MeshRef mesh_of(tob::Surface s) {
    auto m = std::make_shared<tob::Mesh>();
    m->surfaces.push_back(std::move(s));
    return m;
}

tob::Node3D* add_pivot(tob::Node3D* parent, glm::vec3 pos) {
    auto* n = parent->add<tob::Node3D>();
    n->position = pos;
    return n;
}

tob::Node3D* add_part(tob::Node3D* parent, tob::MeshRef mesh, tob::MaterialRef mat, glm::vec3 pos,
                      glm::vec3 rot) {
    auto* m = parent->add<tob::MeshInstance3D>(std::move(mesh));
    // The colour sits on the node and not in the mesh, so parts of different colours can share one
    // mesh.
    m->material_override = std::move(mat);
    m->position = pos;
    m->rotation = rot;
    return m;
}

tob::Node3D* add_face(tob::Node3D* head, tob::MaterialRef mat) {
    // Made on the first call and then shared by every face; only the material differs.
    static const tob::MeshRef square = mesh_of(tob::make_quad({0.86f, 0.86f}));
    // The square faces +z with its picture upright seen from there; half a turn puts it on the front.
    return add_part(head, square, std::move(mat), {0.0f, 0.62f, -FACE_DEPTH},
                    {0.0f, std::numbers::pi_v<float>, 0.0f});
}

// Adds to whatever the head already carries and removes nothing, so a change of hat needs the old
// pieces taken off first.
void add_hat(tob::Node3D* head, std::string_view kind, glm::vec3 color) {
    if (kind == "bacon") {
        add_pieces(head, BACON, color);
    } else if (kind == "cap") {
        add_pieces(head, CAP, color);
    } else if (kind == "band") {
        add_pieces(head, BAND, color);
    } else if (kind == "crown") {
        add_crown(head, color);
    } else if (kind == "hair_long") {
        add_pieces(head, HAIR_LONG, color);
    } else if (kind == "antenna") {
        add_pieces(head, ANTENNA, color);
        add_part(head, mesh_of(tob::make_sphere(0.2f, 16, 8)), Avatar::body_material(color),
                 {0.0f, 2.08f, 0.0f});
    } else if (kind == "helmet") {
        add_part(head, mesh_of(tob::make_hemisphere(HELMET_RADIUS, HELMET_HEIGHT, 20, 6)),
                 Avatar::body_material(color), {0.0f, HELMET_BASE, 0.0f});
        add_pieces(head, HELMET, color);
    } else if (kind == "bandana") {
        add_pieces(head, BANDANA, color);
    }
}

}  // namespace game::avatar_parts
