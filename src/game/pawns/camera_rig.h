#pragma once
#include <functional>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/platform/input.h"

namespace tob {
class Camera3D;
class CollisionWorld;
}  // namespace tob

namespace game {

// The third-person camera of a round: a pivot that follows the local player, an arm reaching back
// from it that shortens against the static level, and the camera at the arm's end looking at the
// pivot. Its yaw is also the heading that walking and targeting are relative to.
class CameraRig : public tob::Node3D {
  public:
    static constexpr float PITCH_MIN = -1.35f, PITCH_MAX = 0.6f;
    static constexpr float DIST_MIN = 6.0f, DIST_MAX = 45.0f;
    static constexpr float PROBE_RADIUS = 0.5f, ARM_MARGIN = 0.4f;
    static constexpr float FOLLOW_RATE = 20.0f, SNAP_DISTANCE = 30.0f;
    static constexpr float TURN_SPEED = 2.5f, MOUSE_FACTOR = 0.005f, TOUCH_FACTOR = 0.008f;
    // The pad's right stick at full tilt: radians a second across and up or down.
    static constexpr float STICK_TURN = 2.5f, STICK_TILT = 1.5f;
    // A round's first view should show the level: an arm at least this long, and this much open
    // level ahead of the player.
    static constexpr float OPEN_ARM = 8.0f, OPEN_AHEAD = 15.0f;
    static constexpr int HEADINGS = 16;
    // How close to a pawn the arm's ground path may pass before the pawn stands in the view of
    // the player.
    static constexpr float PAWN_REACH = 1.2f;

    // Without a collision world the arm never shortens.
    explicit CameraRig(const tob::CollisionWorld* world = nullptr);

    tob::Node3D* target = nullptr;
    float yaw = 0.0f;
    float pitch = -0.32f;
    float dist = 16.0f;
    float height = 4.2f;
    // The player's choice: a factor on every turn by mouse, touch or stick, and whether moving up
    // looks down.
    float sensitivity = 1.0f;
    bool invert_y = false;

    // The touch controls' accumulated camera drag (pixels) and pinch factor, taken every frame.
    std::function<glm::vec2()> take_cam_delta;
    std::function<float()> take_zoom;
    // Hides and holds the pointer during a drag (the platform's pointer capture).
    std::function<void(bool)> set_pointer_captured;

    tob::Camera3D* camera() const { return _camera; }
    float arm_length() const { return _arm; }
    bool dragging() const { return _dragging; }

    // Puts the pivot on the target at once and fits the arm to where it now is.
    void snap();
    // The heading (of sixteen) from which a player standing at `feet` sees the level: the arm keeps
    // OPEN_ARM and OPEN_AHEAD units lie open ahead, and neither one of the pawns standing at
    // `others` is under the arm nor a prop stands between the camera and the player; of those the one whose arm reaches furthest back before it is shortened or
    // passes over a fence or a low wall, the nearest `preferred` among equals. Where a pawn is
    // under every open arm, the same among all open ones; where none is open, the one that comes
    // closest. Without a collision world, `preferred`.
    float open_heading(const glm::vec3& feet, float preferred, std::span<const glm::vec3> others = {}) const;

    // Explicit inputs, as the adapter below or a test gives them. A drag also ends when the rig
    // leaves the tree.
    void begin_drag();
    void end_drag();
    void drag(glm::vec2 delta_px);  // only while dragging
    void wheel(int steps);          // > 0 closer, < 0 farther
    // +1 turns the view left (Q), -1 right (E), 0 not at all; applied every frame.
    float turn_input = 0.0f;
    // The pad's right stick (x right, y down, at most 1 long); applied every frame.
    glm::vec2 stick_input{0.0f};

    // The adapter from platform input: an event the interface did not take (the wheel, a drag, the
    // pad's bumpers and D-pad zooming), and the held keys and the right stick.
    void handle_event(const tob::InputEvent& e);
    void poll_keys(const tob::InputState& input);

    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;
    void physics_process(double dt) override;

  private:
    // Turns by a drag of `delta` pixels at `factor` radians a pixel, with the player's choice.
    void _turn(glm::vec2 delta, float factor);
    glm::vec3 _arm_direction() const;
    // How long the arm can be from `pivot` along `dir` before it meets the level.
    float _swept_arm(const glm::vec3& pivot, const glm::vec3& dir) const;
    void _update_camera();

    const tob::CollisionWorld* _world;
    tob::Camera3D* _camera;
    float _arm = 16.0f;
    bool _dragging = false;
};

}  // namespace game
