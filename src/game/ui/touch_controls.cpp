/*
 * Turns fingers, and on request the left mouse button, into a stick, buttons and camera gestures,
 * and draws them. On touch down _down gives the finger one role, which it keeps until _up, however
 * far it slides; an index of -1 marks a role as free. The stick and jump are states that last
 * while held, whereas taps, camera motion and zoom collect until a take_ method returns and resets
 * them. The button centres are computed from the current size and used for both hit tests and
 * drawing, so the two agree after a resize.
 */
#include "game/ui/touch_controls.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr float ACTION_FONT = 30.0f;
constexpr float ACTION_LINE = 34.0f;
constexpr float TAUNT_FONT = 20.0f;
constexpr const char* TURN_TEXT = "돌리기";
constexpr float TURN_FONT = 24.0f;

// Splits at each '|': "a|b" gives two lines. The list starts with one entry, so empty text gives
// one empty line and out.back() is always valid.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char ch : text) {
        if (ch == '|')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

// The band is centred on r, so a radius of 100 with a width of 4 covers 98 to 102.
void ring(tob::Canvas& canvas, glm::vec2 c, float r, float width, glm::vec4 color) {
    canvas.ring(c, r - width * 0.5f, r + width * 0.5f, color);
}

// Names floating in the round keep off the buttons.
void keep_names_off(tob::Canvas& canvas, glm::vec2 c, float r) {
    // The area kept free is the square around the circle, given as its top left corner and its
    // size.
    canvas.keep_labels_off({c - glm::vec2(r), glm::vec2(2.0f * r)});
}
}  // namespace

bool TouchControls::wanted(bool touchscreen, bool mobile, bool forced) {
    return touchscreen || mobile || forced;
}

std::unique_ptr<TouchControls> TouchControls::for_device(bool touchscreen, bool mobile, bool forced) {
    // The mouse stands in for a finger only when the controls were forced on a device without real
    // touch. With a touchscreen, forced makes no difference.
    const bool real_touch = touchscreen || mobile;
    return std::make_unique<TouchControls>(wanted(touchscreen, mobile, forced), !real_touch && forced);
}

TouchControls::TouchControls(bool show, bool mouse_as_finger)
    : show_controls(show), _mouse_as_finger(mouse_as_finger) {
    // This control spans the whole canvas, so it must not catch the pointer itself; events reach
    // it through input.
    mouse_filter = tob::MouseFilter::Ignore;
    set_anchors_preset(tob::Preset::FullRect);
}

// Across, the stick sits bottom left and the buttons bottom right, the way two thumbs hold a
// phone on its side. Upright the screen is too narrow for that row: the stick keeps the bottom
// left and the action the bottom right, jump goes above the action, and the whistle and the turn
// fill the room above the stick and between the two, all within the lower part a thumb reaches.
bool TouchControls::_upright() const {
    return tob::UiRoot::is_portrait(size());
}

glm::vec2 TouchControls::joy_home() const {
    return _upright() ? glm::vec2(JOY_R + 10.0f, size().y - 160.0f) : glm::vec2(180.0f, size().y - 170.0f);
}

glm::vec2 TouchControls::jump_center() const {
    return _upright() ? glm::vec2(size().x - JUMP_R - 10.0f, size().y - 330.0f)
                      : glm::vec2(size().x - 130.0f, size().y - 250.0f);
}

glm::vec2 TouchControls::action_center() const {
    // On a 1280 by 720 canvas this is (930, 585), with jump at (1150, 470) and the stick at (180,
    // 550).
    return _upright() ? glm::vec2(size().x - ACT_R - 20.0f, size().y - 130.0f)
                      : glm::vec2(size().x - 350.0f, size().y - 135.0f);
}

glm::vec2 TouchControls::taunt_center() const {
    // Placed relative to the stick when upright and to the action button when across, so moving
    // either one moves this too.
    return _upright() ? joy_home() + glm::vec2(-40.0f, -175.0f)
                      : action_center() + glm::vec2(-165.0f, -115.0f);
}

glm::vec2 TouchControls::turn_center() const {
    // Above the action button, clear of the jump button; upright, left of the jump button.
    if (_upright()) return jump_center() + glm::vec2(-JUMP_R - 20.0f - TURN_R, -20.0f);
    // Adding both radii leaves a gap of 30 between the two rims.
    return action_center() - glm::vec2(0.0f, ACT_R + 30.0f + TURN_R);
}

bool TouchControls::in_joy_zone(glm::vec2 p) const {
    // On a 1280 by 720 canvas this is x below 537.6 and y above 216, the lower left part. The
    // stick can start anywhere in it, not only at its drawn home.
    return p.x < 0.42f * size().x && p.y > 0.3f * size().y;
}

void TouchControls::input(const tob::InputEvent& e, float canvas_scale) {
    using T = tob::InputEvent::Type;
    // Releases are dropped as well while disabled, which is why set_enabled(false) lets go of
    // everything itself.
    if (!enabled) return;
    // Event positions are divided by the scale to reach canvas units: at a scale of 2, (400, 200)
    // becomes (200, 100). A scale of zero or less counts as 1, which avoids dividing by zero.
    float s = canvas_scale > 0.0f ? canvas_scale : 1.0f;
    glm::vec2 p = e.pos / s, d = e.delta / s;
    switch (e.type) {
        case T::TouchDown:
            _down(e.finger, p);
            break;
        case T::TouchUp:
            _up(e.finger);
            break;
        case T::TouchMotion:
            _move(e.finger, p, d);
            break;
        case T::MouseDown:
            if (!plays_as_finger(e)) break;
            _mouse_down = true;
            _down(MOUSE_FINGER, p);
            break;
        case T::MouseUp:
            // _mouse_down is set only by an accepted press, so the release of a press that was
            // refused does nothing here.
            if (!_mouse_down || e.button != tob::PointerButton::Left) break;
            _mouse_down = false;
            _up(MOUSE_FINGER);
            break;
        case T::MouseMotion:
            if (_mouse_down && !e.from_touch) _move(MOUSE_FINGER, p, d);
            break;
        default:
            break;
    }
}

bool TouchControls::plays_as_finger(const tob::InputEvent& e) const {
    // Mouse events that stem from a touch are refused, as that touch already arrives as a finger
    // and would count twice.
    return _mouse_as_finger && enabled && !e.from_touch && e.type == tob::InputEvent::Type::MouseDown &&
           e.button == tob::PointerButton::Left;
}

std::vector<std::pair<int, glm::vec2>>::iterator TouchControls::_cam_finger(int k) {
    // Gives _cam.end() for a finger that does not steer the camera; callers must check for it.
    return std::find_if(_cam.begin(), _cam.end(), [k](const auto& f) { return f.first == k; });
}

void TouchControls::_down(int k, glm::vec2 p) {
    // The first match wins, and a role that already has a finger is passed over. A finger that
    // matches nothing steers the camera.
    if (_joy_idx < 0 && in_joy_zone(p)) {
        _joy_idx = k;
        // The stick centres on the point of contact, so touching down never moves the player by
        // itself.
        _joy_center = p;
        joy_vec = glm::vec2(0.0f);
    } else if (!action_text.empty() && _action_idx < 0 && glm::distance(p, action_center()) < ACT_TOUCH_R) {
        _action_idx = k;
        // The tap is kept apart from the index so that a touch shorter than a frame still reaches
        // take_action.
        _action_tap = true;
    } else if (!taunt_text.empty() && _taunt_idx < 0 && glm::distance(p, taunt_center()) < TAUNT_TOUCH_R) {
        _taunt_idx = k;
        _taunt_tap = true;
    } else if (turn_shown && _turn_idx < 0 && glm::distance(p, turn_center()) < TURN_TOUCH_R) {
        _turn_idx = k;
        _turn_tap = true;
    } else if (_jump_idx < 0 && glm::distance(p, jump_center()) < JUMP_TOUCH_R) {
        _jump_idx = k;
        jump_held = true;
    } else {
        // A finger already in the list is updated, never added twice, because the pinch relies on
        // two entries being two fingers.
        if (auto it = _cam_finger(k); it != _cam.end())
            it->second = p;
        else
            _cam.emplace_back(k, p);
        // With the distance at 0, the next two-finger move only records a new one. Comparing with
        // the distance of an earlier pair would make the zoom jump.
        _pinch = 0.0f;
    }
}

void TouchControls::_up(int k) {
    if (k == _joy_idx) {
        _joy_idx = -1;
        joy_vec = glm::vec2(0.0f);
    } else if (k == _jump_idx) {
        _jump_idx = -1;
        jump_held = false;
    } else if (k == _action_idx) {
        // Only the hold ends here; a tap not yet taken stays set.
        _action_idx = -1;
    } else if (k == _taunt_idx) {
        _taunt_idx = -1;
    } else if (k == _turn_idx) {
        _turn_idx = -1;
    } else {
        if (auto it = _cam_finger(k); it != _cam.end()) _cam.erase(it);
        // Erasing can change which fingers are the first two, so the old distance no longer
        // applies.
        _pinch = 0.0f;
    }
}

void TouchControls::_move(int k, glm::vec2 p, glm::vec2 d) {
    if (k == _joy_idx) {
        glm::vec2 off = p - _joy_center;
        float len = glm::length(off);
        if (len > JOY_R) {
            // The centre follows the finger, which stays on the rim.
            _joy_center += off / len * (len - JOY_R);
            off = p - _joy_center;
        }
        // The length never exceeds 1, apart from rounding. A finger 1.5 JOY_R from the centre
        // drags the centre by 0.5 JOY_R and leaves a vector of length 1.
        joy_vec = off / JOY_R;
        return;
    }
    auto it = _cam_finger(k);
    // Fingers that hold a button are not in _cam, so sliding them does not turn the camera.
    if (it == _cam.end()) return;
    it->second = p;
    // One finger turns the camera. With two or more the motion only zooms, measured between the
    // first two in the list.
    if (_cam.size() == 1) {
        _cam_delta += d;
        return;
    }
    float dist = glm::distance(_cam[0].second, _cam[1].second);
    // Spreading from 100 to 200 apart multiplies the zoom by 0.5, and pinching back multiplies it
    // by 2. The check on dist prevents a huge factor when the fingers almost meet.
    if (_pinch > 0.0f && dist > 1.0f) _zoom *= _pinch / dist;
    _pinch = dist;
}

bool TouchControls::take_action() {
    bool tap = _action_tap;
    _action_tap = false;
    return tap;
}

bool TouchControls::take_taunt() {
    bool tap = _taunt_tap;
    _taunt_tap = false;
    return tap;
}

bool TouchControls::take_turn() {
    bool tap = _turn_tap;
    _turn_tap = false;
    return tap;
}

glm::vec2 TouchControls::take_cam_delta() {
    // Sums all the motion since the last call, so several events within a frame are not lost.
    glm::vec2 d = _cam_delta;
    _cam_delta = glm::vec2(0.0f);
    return d;
}

float TouchControls::take_zoom() {
    float z = _zoom;
    // Zoom is a product of factors, so its neutral value is 1, not 0.
    _zoom = 1.0f;
    return z;
}

void TouchControls::set_enabled(bool v) {
    enabled = v;
    if (v) return;
    // Fingers still down would otherwise keep their roles, since their release is ignored while
    // disabled. The stick and jump are reset too, so the player does not go on running or jumping.
    _joy_idx = _jump_idx = _action_idx = _taunt_idx = _turn_idx = -1;
    _mouse_down = false;
    _cam.clear();
    _pinch = 0.0f;
    joy_vec = glm::vec2(0.0f);
    jump_held = false;
}

void TouchControls::_draw(tob::Canvas& canvas) {
    if (!show_controls || !enabled) return;
    glm::vec2 c = joy_center();
    keep_names_off(canvas, c, JOY_R);
    canvas.circle(c, JOY_R, _modulated({0, 0, 0, 0.28f}));
    ring(canvas, c, JOY_R, 3.0f, _modulated({1, 1, 1, 0.55f}));
    // joy_vec is a fraction of JOY_R, so it is scaled back to canvas units for the knob.
    canvas.circle(_joy_idx >= 0 ? c + joy_vec * JOY_R : c, 44.0f, _modulated({1, 1, 1, 0.6f}));

    glm::vec2 j = jump_center();
    keep_names_off(canvas, j, JUMP_R);
    canvas.circle(j, JUMP_R, _modulated(jump_held ? glm::vec4(1, 1, 1, 0.35f) : glm::vec4(0, 0, 0, 0.3f)));
    ring(canvas, j, JUMP_R, 3.0f, _modulated({1, 1, 1, 0.6f}));
    // Offsets from the button's centre with y growing downwards, so the tip is at (0, -36).
    std::vector<glm::vec2> arrow = {{0, -36}, {30, 2}, {12, 2}, {12, 30}, {-12, 30}, {-12, 2}, {-30, 2}};
    for (glm::vec2& q : arrow) q += j;
    canvas.polygon(arrow, _modulated({1, 1, 1, 0.9f}));

    if (!action_text.empty())
        _draw_button(canvas, action_center(), ACT_R, action_text, action_color, _action_idx >= 0,
                     ACTION_FONT);
    if (!taunt_text.empty())
        _draw_button(canvas, taunt_center(), TAUNT_R, taunt_text, taunt_color, _taunt_idx >= 0, TAUNT_FONT);
    if (turn_shown) _draw_turn(canvas);
}

void TouchControls::_draw_turn(tob::Canvas& canvas) {
    const glm::vec2 t = turn_center();
    keep_names_off(canvas, t, TURN_R);
    canvas.circle(t, TURN_R,
                  _modulated(_turn_idx >= 0 ? glm::vec4(1, 1, 1, 0.35f) : glm::vec4(0, 0, 0, 0.3f)));
    ring(canvas, t, TURN_R, 3.0f, _modulated({1, 1, 1, 0.6f}));
    tob::Font* font = get_font();
    // Without a font the button is still drawn, just without its text.
    if (!font) return;
    const float w = font->measure(TURN_TEXT, int(TURN_FONT));
    canvas.text(*font, {t.x - w * 0.5f, t.y + 8.0f}, TURN_TEXT, int(TURN_FONT), _modulated(WHITE),
                tob::outline_radius(5), _modulated({0, 0, 0, 0.8f}));
}

void TouchControls::_draw_button(tob::Canvas& canvas, glm::vec2 a, float r, const std::string& text,
                                 glm::vec4 colour, bool held, float font_size) {
    keep_names_off(canvas, a, r);
    glm::vec4 color = held ? ui::lightened(colour, 0.3f) : colour;
    canvas.circle(a, r, _modulated({color.r, color.g, color.b, 0.85f}));
    ring(canvas, a, r, 4.0f, _modulated({1, 1, 1, 0.9f}));
    tob::Font* font = get_font();
    if (!font) return;
    auto lines = split_lines(text);
    float n = float(lines.size());
    // Line spacing grows with the font: 34 at size 30, about 22.7 at size 20.
    const float line = font_size * ACTION_LINE / ACTION_FONT;
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = font->measure(lines[i], int(font_size));
        // Centres the block of lines on the button; the 0.35 moves from a line's middle to its
        // baseline. Two lines at size 30 get offsets of -17 and 17 plus 10.5, so their baselines
        // lie at a.y - 6.5 and a.y + 27.5.
        float baseline = a.y + (float(i) - (n - 1.0f) * 0.5f) * line + font_size * 0.35f;
        canvas.text(*font, {a.x - w * 0.5f, baseline}, lines[i], int(font_size), _modulated(WHITE),
                    tob::outline_radius(6), _modulated({0, 0, 0, 0.8f}));
    }
}

}  // namespace game
