#pragma once
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/platform/input.h"
#include "game/collision_layers.h"

namespace tob {
class Camera3D;
class CollisionWorld;
}  // namespace tob

namespace game {

// The third-person camera of a round: a pivot that follows the local player, an arm reaching back
// from it that shortens against the level and the solid props and stays above the ground, and the
// camera at the arm's end looking at the pivot. Its yaw is also the heading that walking and targeting are relative to.
class CameraRig : public tob::Node3D {
  public:
    static constexpr float PITCH_MIN = -1.35f, PITCH_MAX = 0.6f;
    static constexpr float DIST_MIN = 6.0f, DIST_MAX = 45.0f;
    static constexpr float PROBE_RADIUS = 0.5f, ARM_MARGIN = 0.4f;
    // A locker or a tree's trunk behind the player hides it as a wall does: the arm stops at both,
    // at a prop only where that leaves it at least PROP_STOP_MIN long. The camera stays this high
    // above the ground.
    static constexpr uint32_t ARM_MASK = LAYER_PROPS | LAYER_LEVEL;
    static constexpr float PROP_STOP_MIN = 6.0f, MIN_EYE_HEIGHT = 0.6f;
    static constexpr float FOLLOW_RATE = 20.0f, SNAP_DISTANCE = 30.0f;
    static constexpr float TURN_SPEED = 2.5f, MOUSE_FACTOR = 0.005f, TOUCH_FACTOR = 0.008f;
    // The pad's right stick at full tilt: radians a second across and up or down.
    static constexpr float STICK_TURN = 2.5f, STICK_TILT = 1.5f;
    // A round's first view should show the level: an arm at least this long, and this much open
    // level ahead of the player.
    static constexpr float OPEN_ARM = 8.0f, OPEN_AHEAD = 15.0f;
    static constexpr int HEADINGS = 16;
    // The lower third of a first view as a grid of rays, how far they look, the view's shape they
    // assume, and what each one that meets a wall or fence costs against the ground under the arm.
    static constexpr int LOW_COLUMNS = 24, LOW_ROWS = 6;
    static constexpr float LOW_REACH = 80.0f, VIEW_ASPECT = 16.0f / 9.0f, LOW_LEVEL_COST = 100.0f;
    // How near the camera, across the ground, the lower third's fence or low wall counts.
    static constexpr float LOW_NEAR = 10.0f;
    // What a pawn under the arm or a prop before the player costs: more than any arm is long.
    static constexpr float IN_FRONT_COST = 50.0f;
    // How close to a pawn the arm's ground path may pass before the pawn stands in the view of
    // the player.
    static constexpr float PAWN_REACH = 1.2f;

    // Without a collision world the arm never shortens.
    explicit CameraRig(const tob::CollisionWorld* world = nullptr);

    tob::Node3D* target = nullptr;
    // The ground rectangle the camera stays inside, this far in from its edges (the level's fence,
    // which is low enough for the arm to reach over), as (min x, min z) and (max x, max z).
    static constexpr float EDGE_MARGIN = 1.5f;
    std::optional<std::pair<glm::vec2, glm::vec2>> keep_within;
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
    // From the pivot toward the camera, for the heading and tilt as they are now (the camera looks
    // the other way).
    glm::vec3 arm_direction() const;
    bool dragging() const { return _dragging; }

    // Puts the pivot on the target at once and fits the arm to where it now is.
    void snap();
    // The heading (of sixteen) from which a player standing at `feet` sees the level. Open ones
    // keep an arm of OPEN_ARM with OPEN_AHEAD units open ahead; of those the one with the least wall or fence in the lower third of the view, then one where
    // no pawn standing at `others` is under the arm and no prop stands before the player, then the one whose arm reaches furthest back before it is
    // shortened or passes over a fence or a low wall, the nearest `preferred` among equals. Where
    // none is open, the one that comes closest. Without a collision world, `preferred`.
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
    // How long the arm can be from `pivot` along `dir` before it meets the level.
    float _swept_arm(const glm::vec3& pivot, const glm::vec3& dir) const;
    // Of a coarse grid of rays through the lower third of the view from `eye` at heading `y`, how
    // many first meet a fence or a wall lower than the camera, within `near` of it across the
    // ground, rather than the ground or a prop.
    int _low_level_in_lower_third(const glm::vec3& eye, float y, float near) const;
    void _update_camera();

    const tob::CollisionWorld* _world;
    tob::Camera3D* _camera;
    float _arm = 16.0f;
    bool _dragging = false;
};

}  // namespace game
