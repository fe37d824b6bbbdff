/*
 * Builds a small scene once, in the constructor: a colour background with ambient light, one sun,
 * a fixed camera, a podium and the avatar. After that only process changes anything, turning the
 * avatar while the camera and podium stay still.
 */
#include "game/ui/menu_preview.h"

#include <cmath>

#include "engine/render/environment.h"
#include "engine/render/primitives.h"
#include "engine/render/scene.h"

namespace game {

namespace {
constexpr glm::vec3 CAMERA_POS{0.0f, 4.2f, -13.5f};
constexpr glm::vec3 CAMERA_TARGET{0.0f, 2.7f, 0.0f};

tob::MeshRef podium_mesh() {
    // Built on the first call and kept by the static, so later previews share one mesh and
    // material.
    static const tob::MeshRef mesh = [] {
        auto m = std::make_shared<tob::Mesh>();
        tob::Surface s = tob::make_cylinder(2.8f, 2.6f, 0.6f, 48);
        auto mat = std::make_shared<tob::Material>();
        mat->albedo = {0.95f, 0.75f, 0.2f, 1.0f};
        mat->roughness = 0.6f;
        s.material = mat;
        m->surfaces.push_back(std::move(s));
        return m;
    }();
    return mesh;
}
}  // namespace

MenuPreview::MenuPreview() {
    transparent_background = true;
    msaa_samples = 4;

    auto* env = add<tob::WorldEnvironment>();
    env->background = tob::Background::Color;
    env->ambient_color = {0.8f, 0.82f, 0.9f};
    env->ambient_energy = 0.7f;

    auto* sun = add<tob::DirectionalLight3D>();
    sun->energy = 1.1f;
    sun->rotation = {glm::radians(-40.0f), glm::radians(-30.0f), 0.0f};

    auto* cam = add<tob::Camera3D>();
    cam->fov_deg = 40.0f;
    cam->position = CAMERA_POS;
    // Here d is (0, -1.5, 13.5), which gives a pitch of atan2(-1.5, 13.5), about -6.3 degrees, and
    // a yaw of half a turn. Both angles follow from the two constants, so moving either keeps the
    // target centred.
    glm::vec3 d = CAMERA_TARGET - CAMERA_POS;
    // Yaw pi faces +z; the pitch tips the view down onto the target.
    cam->rotation = {std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)), std::atan2(-d.x, -d.z), 0.0f};
    cam->make_current();

    auto* podium = add<tob::MeshInstance3D>(podium_mesh());
    podium->position = {0.0f, -0.3f, 0.0f};

    _avatar = add<Avatar>();
}

void MenuPreview::process(double dt) {
    // Scaling by dt keeps the speed independent of the frame rate: at 0.8 radians per second a
    // full turn takes about 7.9 seconds.
    _avatar->rotation.y += TURN_RATE * float(dt);
    _avatar->anim = Avatar::IDLE;
}

}  // namespace game
