// The marks a pawn carries for a while: the stars of a dizzy seeker and the glow of a hider
// revealed at a round's end.
#include <cmath>

#include "engine/render/primitives.h"
#include "game/catalog/props.h"
#include "game/pawns/pawn_visual.h"

namespace game {

namespace {

constexpr glm::vec4 STAR_COLOUR{1.0f, 0.92f, 0.25f, 1.0f};
constexpr glm::vec4 GLOW_COLOUR{1.0f, 0.85f, 0.2f, 0.45f};
constexpr glm::vec4 BEAM_COLOUR{1.0f, 0.9f, 0.35f, 0.3f};
constexpr float STAR_SIZE = 0.75f;
// An avatar's glow: a column about its size.
constexpr float AVATAR_GLOW_RADIUS = 1.1f, AVATAR_GLOW_HEIGHT = 5.4f;

// Drawn over everything, walls included, and lit by nothing.
tob::MaterialRef see_through(glm::vec4 colour) {
    auto m = std::make_shared<tob::Material>();
    m->albedo = colour;
    m->unshaded = true;
    // The stars, at alpha 1.0, count as opaque; the glow at 0.45 and the beam at 0.3 are blended.
    m->transparency = colour.a < 1.0f ? tob::Transparency::AlphaBlend : tob::Transparency::Opaque;
    m->depth_test = false;
    m->cast_shadow = false;
    return m;
}

tob::MeshRef mesh_of(tob::Surface s, tob::MaterialRef m) {
    s.material = std::move(m);
    auto mesh = std::make_shared<tob::Mesh>();
    mesh->surfaces.push_back(std::move(s));
    return mesh;
}

tob::MeshInstance3D* add_mesh(tob::Node3D* parent, tob::MeshRef mesh) {
    auto* mi = parent->add<tob::MeshInstance3D>(std::move(mesh));
    mi->cast_shadow = false;
    return mi;
}

}  // namespace

float PawnVisual::_top() const {
    // Without a disguise the top is one unit under the name's height: 6.3 - 1.0 = 5.3.
    return form >= 0 ? props::size(form).y : LABEL_HEIGHT - 1.0f;
}

void PawnVisual::set_dizzy(bool on) {
    // The pointer doubles as the on/off state, so repeating a call neither builds a second ring
    // nor drops one twice.
    if (on == (_stars != nullptr)) return;
    if (!on) {
        _drop(_stars);
        return;
    }
    // Built on first use and then shared by the stars of every pawn.
    static const tob::MeshRef star =
        mesh_of(tob::make_box({STAR_SIZE, STAR_SIZE, STAR_SIZE * 0.3f}), see_through(STAR_COLOUR));
    _stars = add<tob::Node3D>();
    _stars->name = "stars";
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Four stars sit a quarter turn apart: star 0 at (1.3, 0, 0), star 1 at (0, 0, 1.3).
        const float a = float(i) * 6.2831853f / float(STAR_COUNT);
        tob::MeshInstance3D* s = add_mesh(_stars, star);
        s->position = {std::cos(a) * STAR_CIRCLE, 0.0f, std::sin(a) * STAR_CIRCLE};
        // Turned onto a corner, each box reads as a little diamond.
        s->rotation = {0.0f, -a, 0.785398f};
    }
    _stars->position.y = _top() + STARS_ABOVE;
}

void PawnVisual::set_revealed(bool on) {
    if (on == (_reveal != nullptr)) return;
    if (on)
        _build_reveal();
    else
        _drop(_reveal);
}

// Builds for the current form and facing. _reveal must be null on entry, or the old node would
// stay a child with nothing pointing to it; set_form drops it first and set_revealed checks.
void PawnVisual::_build_reveal() {
    static const tob::MaterialRef glow = see_through(GLOW_COLOUR);
    static const tob::MeshRef beam =
        mesh_of(tob::make_cylinder(BEAM_RADIUS, BEAM_RADIUS, BEAM_HEIGHT, 12), see_through(BEAM_COLOUR));
    static const tob::MeshRef avatar_glow =
        mesh_of(tob::make_cylinder(AVATAR_GLOW_RADIUS, AVATAR_GLOW_RADIUS, AVATAR_GLOW_HEIGHT, 16), glow);
    _reveal = add<tob::Node3D>();
    _reveal->name = "reveal";
    _reveal->rotation.y = _yaw;
    tob::MeshInstance3D* shape = add_mesh(_reveal, form >= 0 ? props::mesh(form) : avatar_glow);
    if (form >= 0) {
        // The override colours this instance alone and leaves the prop mesh's own materials as
        // they are. The scale of 1.06 puts the glow slightly outside the disguise.
        shape->material_override = glow;
        shape->scale = glm::vec3(GLOW_GROWTH);
    } else {
        // Lifted by half its height, 2.7, the column stands on the ground instead of being sunk
        // halfway into it.
        shape->position.y = AVATAR_GLOW_HEIGHT * 0.5f;
    }
    tob::MeshInstance3D* b = add_mesh(_reveal, beam);
    // The beam's middle is half its length above the top, so its lower end starts there: for an
    // avatar 5.3 + 20 = 25.3.
    b->position.y = _top() + BEAM_HEIGHT * 0.5f;
}

void PawnVisual::process(double dt) {
    if (!_stars) return;
    _stars->rotation.y += STAR_SPIN * float(dt);
    // The height is worked out again each time, so the ring follows a change of form.
    _stars->position.y = _top() + STARS_ABOVE;
}

}  // namespace game
