#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

// Keys are named by physical position (SDL scancode values), so W A S D sit where they do on any layout.
using Scancode = int;

enum class PointerButton : uint8_t { None = 0, Left = 1, Middle = 2, Right = 3 };

// A game controller's buttons and axes by their place on the pad (SDL's game controller order),
// whatever make the pad is: A is the lower face button, B the right one, X the left, Y the top.
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    COUNT,
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, COUNT };

// One input event as the platform saw it, in window pixels. Touches are seen here before the
// interface handles them; mouse events that the platform made up from touches carry `from_touch`.
struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,  // `scancode`, `repeat` for auto-repeat
        KeyUp,
        MouseDown,  // `button`, `pos`
        MouseUp,
        MouseMotion,  // `pos`, `delta`
        Wheel,        // `wheel` (+y away from the user)
        TouchDown,    // `finger`, `pos`
        TouchUp,
        TouchMotion,  // `finger`, `pos`, `delta`
        TextInput,    // committed UTF-8 `text`
        TextEditing,  // IME composition `text` with `cursor`
        Paste,        // the clipboard's `text`, asked for with Ctrl+V or Shift+Insert
        Back,         // the phone's back button, or Escape on a desktop
        Quit,
        PadDown,  // `pad_button`
        PadUp,
        PadMotion,  // `pad_axis` moved to `axis_value` (-1..1; triggers 0..1; y grows downward)
    };
    Type type = Type::Quit;
    Scancode scancode = 0;
    bool repeat = false;
    // Modifiers held with a key (Ctrl is also Command on Apple keyboards).
    bool shift = false, ctrl = false;
    PointerButton button = PointerButton::None;
    glm::vec2 pos{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 wheel{0.0f};
    int finger = 0;
    bool from_touch = false;
    PadButton pad_button = PadButton::A;
    PadAxis pad_axis = PadAxis::LeftX;
    float axis_value = 0.0f;
    // The interface took this event (a click on a button, a key typed into a field): the game
    // does not count it as its own press.
    bool handled = false;
    std::string text;
    int cursor = 0;
};

// What is held down now, and what went down this frame. The platform fills it once per frame.
struct InputState {
    std::array<bool, 512> keys{};
    std::array<bool, 512> pressed{};  // went down this frame, auto-repeat and handled excluded
    std::array<bool, 8> mouse_buttons{};
    glm::vec2 mouse_pos{0.0f};
    glm::vec2 mouse_delta{0.0f};     // summed over the frame
    glm::vec2 wheel{0.0f};           // summed over the frame
    std::vector<InputEvent> events;  // this frame's events in order
    // Every connected game controller adds into these (the last to move an axis sets it).
    std::array<bool, size_t(PadButton::COUNT)> pad_buttons{};
    std::array<float, size_t(PadAxis::COUNT)> pad_axes{};
    // The player's hands are on a pad: its last button or a stick pushed past the dead zone came
    // after the last key, click or touch.
    bool pad_active = false;

    // A stick pushed less than this far counts as resting: worn sticks never rest at exactly 0.
    static constexpr float DEAD_ZONE = 0.2f;

    bool key(Scancode s) const { return s >= 0 && s < 512 && keys[s]; }
    bool pad(PadButton b) const { return b < PadButton::COUNT && pad_buttons[size_t(b)]; }
    // A stick's position outside the dead zone, rescaled to start from 0 at its edge and at most 1
    // long; x to the right, y downward.
    glm::vec2 pad_stick(bool right) const;
    // The controllers were unplugged: nothing is held any more.
    void release_pad();
    bool just_pressed(Scancode s) const { return s >= 0 && s < 512 && pressed[s]; }
    bool mouse(PointerButton b) const { return mouse_buttons[static_cast<size_t>(b)]; }
    // Clears the per-frame parts before a new frame's events arrive.
    void begin_frame();
    // Applies one event to the held state and records it.
    void apply(const InputEvent& e);
};

}  // namespace tob
