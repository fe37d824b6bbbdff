/*
 * Builds a blocky figure from pivots and mesh parts, then animates it by turning four limb pivots
 * about their x axes. A build clears the old parts, makes the body, and hangs the hats on the head
 * and the net on the right arm. Each frame picks a target pose from the animation code and the
 * clock, lets a running swing replace the right arm's angle, and eases the limbs toward it. Body
 * materials, faces and common meshes come from static caches shared by all figures.
 */
#include "game/pawns/avatar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <unordered_map>

#include "engine/render/primitives.h"
#include "engine/render/scene.h"
#include "game/catalog/chars.h"
#include "game/colour.h"
#include "game/pawns/avatar_parts.h"

using namespace game::avatar_parts;

namespace game {

namespace {

constexpr int CYLINDER_SIDES = 20;

// %g keeps six significant digits, so sizes that differ only beyond that share a mesh. A cylinder
// leaves c at zero: radius 0.62 and height 1.2 give "cylinder:0.62,1.2,0".
std::string key_of(const char* kind, float a, float b, float c = 0.0f) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s:%g,%g,%g", kind, a, b, c);
    return buf;
}

}  // namespace

// The colour goes to hex text and back, so near-equal colours that round to the same text share
// one material. Changing a returned material would recolour every figure using it.
tob::MaterialRef Avatar::body_material(glm::vec3 color) {
    static std::unordered_map<std::string, tob::MaterialRef> cache;
    const std::string key = colours::hex_text(color);
    // A missing key inserts a null reference here, which the test below then fills.
    auto& slot = cache[key];
    if (!slot) {
        auto m = std::make_shared<tob::Material>();
        m->albedo = glm::vec4(colours::hex(key), 1.0f);
        m->roughness = 0.55f;
        slot = m;
    }
    return slot;
}

tob::MeshRef Avatar::box_mesh(glm::vec3 size) {
    static std::unordered_map<std::string, tob::MeshRef> cache;
    auto& slot = cache[key_of("box", size.x, size.y, size.z)];
    if (!slot) slot = mesh_of(tob::make_box(size));
    return slot;
}

tob::MeshRef Avatar::cylinder_mesh(float radius, float height) {
    static std::unordered_map<std::string, tob::MeshRef> cache;
    auto& slot = cache[key_of("cylinder", radius, height)];
    if (!slot) slot = mesh_of(tob::make_cylinder(radius, radius, height, CYLINDER_SIDES));
    return slot;
}

// Unmarked pixels have alpha 0 and fall below the 0.5 cut, so the skin shows through.
tob::MaterialRef Avatar::face_material(std::string_view kind) {
    static std::unordered_map<std::string, tob::MaterialRef> cache;
    auto& slot = cache[std::string(kind)];
    if (!slot) {
        auto m = std::make_shared<tob::Material>();
        m->texture = std::make_shared<const tob::Image>(face_image(kind));
        m->transparency = tob::Transparency::AlphaCut;
        m->alpha_cut = 0.5f;
        m->roughness = 0.8f;
        // A picture on the skin, not a solid: it must not throw the shadow of its whole square.
        m->cast_shadow = false;
        slot = m;
    }
    return slot;
}

// The order matters: hats attach to _head and the net to _arm_r, both of which _build_body creates
// after _clear has nulled them.
void Avatar::setup(int ch) {
    _clear();
    _build_body(ch);
    _build_hats(ch);
    _build_net();
    _built = true;
    _net->visible = false;
}

void Avatar::set_tool(bool on) {
    if (_net) _net->visible = on;
}

void Avatar::swing() {
    _swing = SWING_TIME;
}

void Avatar::_clear() {
    // At once rather than at the frame's end, so a rebuild never shows two figures.
    while (child_count() > 0) remove_child(child(child_count() - 1));
    _leg_l = _leg_r = _arm_l = _arm_r = _head = _net = nullptr;
}

void Avatar::_build_body(int ch) {
    const chars::Character& c = chars::get_char(ch);
    const auto legs = body_material(colours::hex(c.legs));
    const auto arms = body_material(colours::hex(c.arms));
    // At 0.98 wide and centred on x = ±0.5, the legs leave a 0.02 gap, so their inner faces never
    // coincide.
    const auto leg_box = box_mesh({0.98f, 2.0f, 1.0f});
    const auto arm_box = box_mesh({1.0f, 2.0f, 1.0f});

    // The pivot is the hip at y = 2 and the box hangs 1 below it, so the leg spans y from 0 to 2
    // and swings from its top.
    _leg_l = add_pivot(this, {-0.5f, 2.0f, 0.0f});
    add_part(_leg_l, leg_box, legs, {0.0f, -1.0f, 0.0f});
    _leg_r = add_pivot(this, {0.5f, 2.0f, 0.0f});
    add_part(_leg_r, leg_box, legs, {0.0f, -1.0f, 0.0f});
    add_part(this, box_mesh({2.0f, 2.0f, 1.0f}), body_material(colours::hex(c.torso)), {0.0f, 3.0f, 0.0f});
    // The shoulder pivot sits half a unit below the arm's top: the box spans y from 2 to 4, level
    // with the torso.
    _arm_l = add_pivot(this, {-1.5f, 3.5f, 0.0f});
    add_part(_arm_l, arm_box, arms, {0.0f, -0.5f, 0.0f});
    _arm_r = add_pivot(this, {1.5f, 3.5f, 0.0f});
    add_part(_arm_r, arm_box, arms, {0.0f, -0.5f, 0.0f});

    _head = add_pivot(this, {0.0f, 4.0f, 0.0f});
    add_part(_head, cylinder_mesh(0.62f, 1.2f), body_material(colours::hex(c.skin)), {0.0f, 0.6f, 0.0f});
    add_face(_head, face_material(c.face));
}

void Avatar::_build_hats(int ch) {
    for (const chars::Hat& h : chars::get_char(ch).hats) add_hat(_head, h.kind, colours::hex(h.color));
}

void Avatar::_build_net() {
    _net = add_pivot(_arm_r, {0.0f, -1.3f, -0.2f});
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // The quarter turn lays the upright cylinder along z, reaching from 0.2 behind the grip to 3.0
    // in front.
    add_part(_net, cylinder_mesh(0.1f, 3.2f), body_material(colours::hex("8d6e63")), {0.0f, 0.0f, -1.4f},
             {quarter, 0.0f, 0.0f});
    add_part(_net, mesh_of(tob::make_torus(0.75f, 0.9f, 24, 8)), body_material(colours::hex("ffca28")),
             {0.0f, 0.0f, -3.8f}, {quarter, 0.0f, 0.0f});
    // The bag needs its own material because body_material is keyed by colour alone and its
    // results are shared.
    auto bag = std::make_shared<tob::Material>();
    bag->albedo = {1.0f, 1.0f, 1.0f, 0.55f};
    bag->roughness = 0.55f;
    bag->transparency = tob::Transparency::AlphaBlend;
    bag->two_sided = true;
    add_part(_net, mesh_of(tob::make_cylinder(0.15f, 0.8f, 1.4f, CYLINDER_SIDES)), bag, {0.0f, -0.7f, -3.8f});
}

// Walking moves opposite arm and leg together, up to 0.85 radians, with a cycle of 2π / 11, about
// 0.57 seconds. CLIMB and DEAD take the idle sway.
Avatar::Pose Avatar::pose_targets(int anim, double t) {
    switch (anim) {
        case WALK: {
            const float s = static_cast<float>(0.85 * std::sin(11.0 * t));
            return {s, -s, -s, s};
        }
        case JUMP:
        case FALL: {
            const float up = 0.95f * std::numbers::pi_v<float>;
            return {up, up, 0.15f, -0.15f};
        }
        default: {
            const float sway = static_cast<float>(0.05 * std::sin(2.0 * t));
            return {sway, -sway, 0.0f, 0.0f};
        }
    }
}

// A half sine over the swing: 0.35 seconds left gives 0, 0.175 gives the peak of 2.4, and 0 gives
// 0 again, so the arm goes out and returns.
float Avatar::swing_angle(double left) {
    return static_cast<float>(2.4 * std::sin(std::numbers::pi * std::clamp(left / SWING_TIME, 0.0, 1.0)));
}

void Avatar::process(double dt) {
    if (!_built) return;
    _t += dt;
    Pose target = pose_targets(anim, _t);
    if (_swing > 0.0) {
        _swing = std::max(0.0, _swing - dt);
        target.arm_r = swing_angle(_swing);
    }
    // The exponential makes easing independent of frame rate: at 60 frames a second k is about
    // 0.26, and two half steps land where one full step does. k stays below 1, so limbs do not
    // overshoot.
    const float k = static_cast<float>(1.0 - std::exp(-LIMB_RATE * dt));
    auto ease = [k](tob::Node3D* pivot, float goal) { pivot->rotation.x += (goal - pivot->rotation.x) * k; };
    ease(_arm_l, target.arm_l);
    ease(_arm_r, target.arm_r);
    ease(_leg_l, target.leg_l);
    ease(_leg_r, target.leg_r);
}

}  // namespace game
