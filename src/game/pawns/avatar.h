#pragma once
#include <memory>
#include <string_view>

#include "engine/core/image.h"
#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace game {

// The blocky figure of a character: legs, torso, arms and a cylindrical head with a painted face and
// the character's hats, plus the seeker's catching net in the right hand. About 5.2 units tall, feet
// at the origin, facing -z. Every frame it eases its four limbs toward the pose of `anim`.
class Avatar : public tob::Node3D {
  public:
    // Animation codes, shared by the whole game and carried by the state messages.
    static constexpr int IDLE = 0;
    static constexpr int WALK = 1;
    static constexpr int JUMP = 2;
    static constexpr int FALL = 3;
    static constexpr int CLIMB = 4;
    static constexpr int DEAD = 5;

    static constexpr double SWING_TIME = 0.35;
    static constexpr double LIMB_RATE = 18.0;

    // Target angles of the limbs in radians about their pivots' x axes; positive swings the lower
    // end forward and up.
    struct Pose {
        float arm_l = 0.0f;
        float arm_r = 0.0f;
        float leg_l = 0.0f;
        float leg_r = 0.0f;
    };

    int anim = IDLE;

    // Replaces whatever was built before with the figure of character ch (wrapped into range).
    // The animation code, clock and swing are kept; the net is hidden after every build.
    void setup(int ch);
    // Shows or hides the catching net; nothing happens before the first build.
    void set_tool(bool on);
    // Starts the arm swing, or restarts it from the beginning.
    void swing();

    void process(double dt) override;

    bool built() const { return _built; }
    double clock() const { return _t; }
    double swing_left() const { return _swing; }
    tob::Node3D* leg_l() const { return _leg_l; }
    tob::Node3D* leg_r() const { return _leg_r; }
    tob::Node3D* arm_l() const { return _arm_l; }
    tob::Node3D* arm_r() const { return _arm_r; }
    tob::Node3D* head() const { return _head; }
    tob::Node3D* net() const { return _net; }

    // The pose of an animation code at clock t, before any swing; unknown codes stand idle.
    static Pose pose_targets(int anim, double t);
    // The right arm's angle a swing with `left` seconds to go asks for.
    static float swing_angle(double left);

    // The 64 x 64 face picture of a face kind; an unknown kind is left blank (the skin shows).
    static tob::Image face_image(std::string_view kind);

    // The shared caches: one material per colour, one mesh per size, one face material per kind.
    static tob::MaterialRef body_material(glm::vec3 color);
    static tob::MeshRef box_mesh(glm::vec3 size);
    static tob::MeshRef cylinder_mesh(float radius, float height);
    static tob::MaterialRef face_material(std::string_view kind);

  private:
    void _clear();
    void _build_body(int ch);
    void _build_hats(int ch);
    void _build_net();

    tob::Node3D* _leg_l = nullptr;
    tob::Node3D* _leg_r = nullptr;
    tob::Node3D* _arm_l = nullptr;
    tob::Node3D* _arm_r = nullptr;
    tob::Node3D* _head = nullptr;
    tob::Node3D* _net = nullptr;
    bool _built = false;
    double _t = 0.0;
    double _swing = 0.0;
};

}  // namespace game
