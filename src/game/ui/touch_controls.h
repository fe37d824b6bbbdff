#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/input.h"
#include "engine/ui/control.h"

namespace game {

// On-screen controls for phones and tablets: a floating joystick at the lower left, a jump button
// at the lower right, an action button beside it that says what the action would do, a button above
// that for turning a disguise, a hider's whistle button to the action's upper left, and the rest
// of the screen for turning the camera with one finger and zooming with two. The controls only keep
// state; the local player and the camera rig poll it.
//
// Touches are fed raw, before the interface sees them (`input`), and are never consumed. Geometry
// is in canvas pixels over the control's own rectangle, which covers the screen.
class TouchControls : public tob::Control {
  public:
    static constexpr float JOY_R = 100.0f;
    static constexpr float JUMP_R = 80.0f;
    static constexpr float ACT_R = 100.0f;
    static constexpr float ACT_TOUCH_R = 1.15f * ACT_R;
    static constexpr float JUMP_TOUCH_R = 1.4f * JUMP_R;
    static constexpr float TAUNT_R = 55.0f;
    static constexpr float TAUNT_TOUCH_R = 1.2f * TAUNT_R;
    static constexpr float TURN_R = 56.0f;
    static constexpr float TURN_TOUCH_R = 1.15f * TURN_R;
    // The finger the mouse plays on a desktop started with "--touchui".
    static constexpr int MOUSE_FINGER = 1 << 20;

    // Whether the controls are drawn: on a touch screen, on a phone or tablet, or when the
    // command line forces them (`forced`).
    static bool wanted(bool touchscreen, bool mobile, bool forced);

    // `mouse_as_finger`: the left mouse button drives one finger, so a desktop can try the controls.
    explicit TouchControls(bool show_controls, bool mouse_as_finger = false);
    // The controls as this device wants them: shown where `wanted` says so, and driven by the
    // mouse on a desktop (no touch screen, not mobile) that forced them.
    static std::unique_ptr<TouchControls> for_device(bool touchscreen, bool mobile, bool forced);

    bool mouse_as_finger() const { return _mouse_as_finger; }

    glm::vec2 joy_vec{0.0f};
    bool jump_held = false;
    std::string action_text;
    glm::vec4 action_color{0.2f, 0.6f, 1.0f, 1.0f};
    // The whistle button: hidden while its text is empty.
    std::string taunt_text;
    glm::vec4 taunt_color{0.55f, 0.35f, 0.85f, 1.0f};
    bool enabled = true;
    const bool show_controls;
    // Whether a disguise can be turned now; the turn button shows and takes taps only then.
    bool turn_shown = false;

    // One raw event; positions and movements in window pixels are divided by `canvas_scale`.
    void input(const tob::InputEvent& e, float canvas_scale = 1.0f);
    // Whether `e` is a mouse press that these controls play as their finger: it is theirs alone.
    bool plays_as_finger(const tob::InputEvent& e) const;

    // Whether an action tap is pending; reported once.
    bool take_action();
    // Whether a whistle tap is pending; reported once.
    bool take_taunt();
    // Whether a turn tap is pending; reported once.
    bool take_turn();
    // The one-finger drag summed since the last call, in canvas pixels.
    glm::vec2 take_cam_delta();
    // The pinch factor gathered since the last call; below 1 when the fingers moved apart.
    float take_zoom();
    void set_enabled(bool v);

    // Where the joystick is drawn: under the finger that holds it, else at its home.
    glm::vec2 joy_center() const { return _joy_idx >= 0 ? _joy_center : joy_home(); }
    glm::vec2 joy_home() const;
    glm::vec2 jump_center() const;
    glm::vec2 action_center() const;
    glm::vec2 taunt_center() const;
    glm::vec2 turn_center() const;
    bool in_joy_zone(glm::vec2 p) const;

  protected:
    void _draw(tob::Canvas& canvas) override;

  private:
    bool _upright() const;
    void _down(int k, glm::vec2 p);
    void _up(int k);
    void _move(int k, glm::vec2 p, glm::vec2 d);
    std::vector<std::pair<int, glm::vec2>>::iterator _cam_finger(int k);
    void _draw_button(tob::Canvas& canvas, glm::vec2 at, float r, const std::string& text, glm::vec4 colour,
                      bool held, float font_size);
    void _draw_turn(tob::Canvas& canvas);

    const bool _mouse_as_finger;
    bool _mouse_down = false;
    int _joy_idx = -1, _jump_idx = -1, _action_idx = -1, _taunt_idx = -1, _turn_idx = -1;
    glm::vec2 _joy_center{0.0f};
    bool _action_tap = false;
    bool _taunt_tap = false;
    bool _turn_tap = false;
    // Camera fingers and their last positions, in the order they touched down.
    std::vector<std::pair<int, glm::vec2>> _cam;
    glm::vec2 _cam_delta{0.0f};
    float _zoom = 1.0f;
    float _pinch = 0.0f;
};

}  // namespace game
