/*
 * Builds the widgets drawn over a round and keeps them in step with it. The constructor hangs them
 * below one UI layer, and process() then polls the round's phase, the time left and the local role
 * and hands them to small update steps. What the round does not record, such as messages, the
 * action's text and the place, arrives through setters that store it or write it straight to a
 * widget or the touch controls. The touch controls are shared by several of these steps through a
 * bare pointer, so they must be in place before the first update. Leaving goes back out as a
 * signal.
 */
#include "game/ui/hud.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/app.h"
#include "game/korean.h"
#include "game/level/maps.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/ui/page_link_card.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 TIMER_RED{1.0f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 SEEKER_CHIP{0.85f, 0.2f, 0.18f, 0.9f};
constexpr glm::vec4 HIDER_CHIP{0.15f, 0.5f, 0.95f, 0.9f};
constexpr glm::vec4 DIZZY_COLOUR{1.0f, 0.85f, 0.4f, 1.0f};
constexpr double INTRO_TIME = 4.0;
constexpr const char* WAITING_TEXT =
    "다른 사람을 기다리고 있어요\n다른 기기에서 '방 참가하기'를 누르거나, 메뉴에서 '봇 +'로 봇을 넣어요";
constexpr const char* KEY_HINT =
    "이동 WASD · 점프 Space · 행동 F/클릭 · 휘파람 T · 카메라 우클릭 드래그 · 줌 휠 · 회전 Q/E · 메뉴 Esc";
constexpr const char* PAD_HINT =
    "이동 왼쪽 스틱 · 점프 A · 행동 X/B · 휘파람 Y · 카메라 오른쪽 스틱 · 줌 LB/RB, 십자키 · 메뉴 Start";

void set_text(tob::Label* l, const std::string& text) {
    // Callers run every frame with text that has seldom changed; comparing first leaves an
    // unchanged label alone.
    if (l->text != text) l->text = text;
}

// Controls that only show something let the pointer through to what lies beneath.
template <typename T>
T* passive(T* c) {
    c->mouse_filter = tob::MouseFilter::Ignore;
    return c;
}
}  // namespace

// The order matters: _root() goes through _layer, so the layer comes first, and both
// _build_pause() and _update_key_hint() read _touch, so the touch controls go in before them. The
// loop at the end dereferences widgets that the build steps have filled in. _game and _host are
// the same object, once as a read-only view and once for the host's controls.
Hud::Hud(const Services& services, std::unique_ptr<TouchControls> touch)
    : _net(services.net),
      _game(services.game),
      _host(services.game),
      _profile(services.profile),
      _discovery(services.discovery),
      _sfx(*services.sfx) {
    name = "hud";
    _layer = add<tob::UiLayer>(LAYER);
    _root()->theme = ui::theme();
    _build_top();
    _build_board();
    _build_middle();
    _build_action_prompt();
    _touch = ui::put(_root(), std::move(touch));
    // A phone's window is always the whole screen.
    _build_pause(services.options, !_touch->show_controls);
    _layer->resized.connect(lifetime(), [this](glm::vec2 canvas) { _fit(canvas); });
    _update_key_hint();
    // Names floating in the round keep off everything the HUD shows over it.
    for (tob::Control* c :
         std::initializer_list<tob::Control*>{_p.top, _p.menu, _p.chip, _p.key_hint, _p.board, _p.message,
                                              _p.result, _p.action_prompt, _p.dizzy, _p.waiting})
        c->keeps_labels_off = true;
}

HudMade Hud::make(const Services& services) {
    tob::App& app = *services.app;
    const tob::UiRoot& ui = *services.ui;
    auto hud = std::make_unique<Hud>(
        services, TouchControls::for_device(app.has_touchscreen(), app.is_mobile(), services.touch_forced));
    hud->pad_active = [&app] { return app.input().pad_active; };
    TouchControls* touch = hud->touch();
    // The handler holds a bare pointer to controls the HUD owns, so the connection is bound to the
    // HUD's lifetime. The app and the UI root are captured by reference and must outlive the HUD.
    app.event.connect(hud->lifetime(),
                      [touch, &ui](const tob::InputEvent& e) { touch->input(e, ui.scale()); });
    return HudMade::of(std::move(hud));
}

void Hud::_build_top() {
    auto* top = passive(_root()->add<tob::PanelContainer>());
    top->add_style_override("panel", ui::box({0, 0, 0, 0.55f}, 14, glm::vec4(0.0f), 0, 18));
    top->grow_h = tob::Grow::Both;
    auto* lines = passive(top->add<tob::VBoxContainer>());
    lines->add_constant_override("separation", 0.0f);
    _p.top = top;
    _p.phase = ui::put(lines, ui::label("", 18, {1, 1, 1, 0.85f}));
    _p.timer = ui::put(lines, ui::label("0:00", 38, WHITE, 6));
    _p.hiders = ui::put(lines, ui::label("", 18, {0.7f, 0.9f, 1.0f, 1.0f}));
    for (tob::Label* l : {_p.phase, _p.timer, _p.hiders}) l->horizontal_alignment = tob::HAlign::Center;

    _p.menu = ui::put(_root(), ui::button(_sfx, "메뉴", {0.1f, 0.1f, 0.12f, 0.85f}, 22));
    _p.menu->set_position({10.0f, 10.0f});
    _p.menu->custom_minimum_size = {100.0f, 54.0f};
    _p.menu->pressed.connect(_p.menu->lifetime(), [this] { toggle_pause(); });

    _p.chip = passive(_root()->add<tob::PanelContainer>());
    _p.chip_text = ui::put(_p.chip, ui::label("", 26, WHITE, 6));

    _p.key_hint = ui::put(_root(), ui::label("", 16, {1, 1, 1, 0.75f}, 4));
}

void Hud::_build_middle() {
    _p.message = ui::put(_root(), ui::label("", 34, WHITE, 12));
    _p.message->anchor = {0.0f, 0.0f, 1.0f, 0.0f};
    _p.message->autowrap = true;
    _p.message->horizontal_alignment = tob::HAlign::Center;
    _p.message->vertical_alignment = tob::VAlign::Center;
    // The message line is hidden by its alpha, not by `visible`; it starts transparent and
    // show_message() sets it to 1.
    _p.message->modulate.a = 0.0f;

    // Low in the middle: clear of the messages, of the stars over the player's own head and of the
    // touch controls on either side.
    _p.dizzy = passive(ui::put(_root(), ui::label("", 30, DIZZY_COLOUR, 8)));
    _p.dizzy->horizontal_alignment = tob::HAlign::Center;
    _p.dizzy->visible = false;

    _p.waiting = passive(_root()->add<tob::PanelContainer>());
    _p.waiting->add_style_override("panel", ui::box({0, 0, 0, 0.55f}, 14, glm::vec4(0.0f), 0, 18));
    _p.waiting->grow_h = tob::Grow::Both;
    _p.waiting->grow_v = tob::Grow::Begin;
    _p.waiting->visible = false;
    auto* waiting_row = passive(_p.waiting->add<tob::HBoxContainer>());
    waiting_row->add_constant_override("separation", 18.0f);
    _p.waiting_text = ui::put(waiting_row, ui::label(WAITING_TEXT, 24, WHITE, 6));
    _p.waiting_text->horizontal_alignment = tob::HAlign::Center;
    _p.waiting_text->size_flags_v = tob::SIZE_SHRINK_CENTER;
    _p.waiting_link = waiting_row->add<PageLinkCard>();

    // Opaque: a seeker sees nothing of the round, its intro text included, until seeking starts.
    _p.blindfold = passive(_root()->add<tob::ColorRect>(glm::vec4(0.03f, 0.03f, 0.06f, 1.0f)));
    _p.blindfold->set_anchors_preset(tob::Preset::FullRect);
    _p.blindfold->visible = false;
    _p.blind_text = ui::put(_p.blindfold, ui::label("", 40, WHITE, 8));
    _p.blind_text->set_anchors_preset(tob::Preset::FullRect);
    _p.blind_text->horizontal_alignment = tob::HAlign::Center;
    _p.blind_text->vertical_alignment = tob::VAlign::Center;

    _build_result();
}

namespace {

// Whole seconds to show for `rem`, rounded by `round`: never beyond what an int holds, whatever a
// peer made the phase's end.
template <typename F>
int shown_seconds(double rem, F round) {
    // NaN needs its own test: it compares false with everything, so it would pass both `rem <=
    // 0.0` and std::min and reach the cast. An endless time is cut to 5999 before it is rounded.
    if (std::isnan(rem) || rem <= 0.0) return 0;
    return static_cast<int>(round(std::min(rem, Hud::TIME_SHOWN_MAX)));
}

}  // namespace

std::string Hud::timer_text(double rem) {
    // With 83.9 seconds left this gives 83, shown as 1:23; the cap makes 99:59 the longest text.
    const int total = shown_seconds(rem, [](double r) { return std::floor(r); });
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", total / 60, total % 60);
    return buf;
}

void Hud::process(double dt) {
    const int ph = _game.round().phase;
    const double rem = _game.time_left();
    _update_top(ph, rem);
    // This step only hides the result; show_result() is what brings it up. It runs before the
    // board's visibility is decided below, which depends on whether the result still stands.
    if (ph != RESULT) _p.result->visible = false;
    // Takes the dizzy line away as soon as seeking ends, even if set_dizzy() is not called again.
    if (ph != SEEK) _p.dizzy->visible = false;
    _update_waiting(ph);
    _update_role_chip();
    _update_blindfold(ph, rem);
    // Starts at 0, so the first frame fills the board. After that the countdown is set afresh to
    // half a second, and whatever a frame overshot is dropped, not carried over.
    _board_t -= dt;
    if (_board_t <= 0.0) {
        _board_t = BOARD_EVERY;
        refresh_board();
    }
    _update_message(dt);
    _update_key_hint();
    _update_action_prompt();
    // Upright, the result stands where the board does and lists everyone's points itself.
    _p.board->visible = !(_upright && _p.result->visible);
    _keep_messages_off_the_result();
}

void Hud::_update_key_hint() {
    // The touch controls explain themselves; the hint is for keys and pads.
    if (_touch->show_controls)
        set_text(_p.key_hint, "");
    else
        set_text(_p.key_hint, pad_active && pad_active() ? PAD_HINT : KEY_HINT);
}

void Hud::_update_top(int ph, double rem) {
    // The phase is clamped because it indexes a table: a value of 7 shows the last of the four
    // names instead of reading past them. _place brings its own leading separator, or is empty.
    set_text(_p.phase, PHASE_NAMES[static_cast<size_t>(std::clamp(ph, 0, 3))] + _place);
    set_text(_p.timer, timer_text(rem));
    const bool red = ph == SEEK && rem < RED_BELOW;
    // _timer_red remembers the colour last applied, so the override is set only when the limit is
    // crossed. At exactly 20 seconds the timer is still white.
    if (red != _timer_red) {
        _timer_red = red;
        _p.timer->add_color_override("font_color", red ? TIMER_RED : WHITE);
    }
    const bool counting = ph == HIDE || ph == SEEK;
    set_text(_p.hiders,
             counting ? "숨은 사람 " + std::to_string(_game.round().count_role(HIDER)) + "명 남음" : "");
    // An empty line would leave a blank band at the panel's foot.
    _p.hiders->visible = counting;
}

void Hud::_update_waiting(int ph) {
    // A host on its own: nobody to play with until somebody joins or bots come in.
    const Round& r = _game.round();
    const bool shown =
        ph == WAIT && r.has_phase && _net.is_host() && r.participants.size() < MIN_PARTICIPANTS;
    // Runs only on the step from hidden to shown, so the link is not fetched every frame; a link
    // that changes while the panel stands is picked up the next time it appears.
    if (shown && !_p.waiting->visible) _p.waiting_link->set_link(_page_link());
    _p.waiting->visible = shown;
}

void Hud::set_dizzy(double seconds) {
    // The phase is checked here as well, so a late call outside seeking cannot bring the line
    // back. Seconds are rounded up: 2.1 shows as 3, and 0 never appears.
    const bool shown = seconds > 0.0 && _game.round().phase == SEEK;
    _p.dizzy->visible = shown;
    if (shown) set_text(_p.dizzy, "어지러워요! " + std::to_string(int(std::ceil(seconds))) + "초");
}

void Hud::set_taunt(const std::string& text, glm::vec4 colour) {
    _touch->taunt_text = text;
    _touch->taunt_color = colour;
}

void Hud::_update_role_chip() {
    const int role = _game.my_role();
    // The style box is rebuilt only when the role changes. _chip_role starts at -1 so that a first
    // real role counts as a change; a role other than SEEKER gets the hider's look.
    if (role == _chip_role) return;
    _chip_role = role;
    const bool seeker = role == SEEKER;
    set_text(_p.chip_text, seeker ? "수색자" : "숨는 사람");
    _p.chip->add_style_override("panel", ui::box(seeker ? SEEKER_CHIP : HIDER_CHIP, 12, WHITE, 3, 16));
}

void Hud::_update_blindfold(int ph, double rem) {
    const bool shown = ph == HIDE && _game.my_role() == SEEKER;
    _p.blindfold->visible = shown;
    if (!shown) return;
    // Rounded up, where the timer rounds down: with 4.2 seconds left this says 5 and the timer
    // 0:04, so the count reaches 0 only when the time is up.
    const int left = shown_seconds(rem, [](double r) { return std::ceil(r); });
    set_text(_p.blind_text, "눈을 감고 기다려요...\n" + std::to_string(left) + "\n\n친구들이 숨는 중이에요");
}

void Hud::_update_message(double dt) {
    if (!_msg_fading) {
        _msg_hold -= dt;
        if (_msg_hold > 0.0) return;
        _msg_fading = true;
        // The part of the frame beyond the hold already belongs to the fade. With 0.01 s of hold
        // left and a frame of 0.03 s, 0.02 s goes into fading, which takes about 0.033 off the
        // alpha.
        dt = -_msg_hold;
    }
    float& a = _p.message->modulate.a;
    a = std::max(0.0f, a - static_cast<float>(dt / FADE_TIME));
}

// There is no queue: a new message replaces the one on show, even in mid-fade, and starts at full
// opacity with its own hold time.
void Hud::show_message(const std::string& text, glm::vec4 colour, double dur) {
    set_text(_p.message, text);
    _p.message->add_color_override("font_color", colour);
    _p.message->modulate.a = 1.0f;
    _msg_hold = dur;
    _msg_fading = false;
}

void Hud::set_action(const std::string& text, glm::vec4 colour) {
    // Called every frame, so an unchanged pair stops here. The colour is compared with the touch
    // controls' own copy, while _action_text is kept here because the prompt for keys and pads
    // reads it too.
    if (text == _action_text && colour == _touch->action_color) return;
    _action_text = text;
    _touch->action_text = text;
    _touch->action_color = colour;
}

void Hud::set_place(const std::string& map_name, const std::string& room) {
    // Cleared first, so an empty map name removes the place whatever the room is; with both given
    // the result is " · map room", ready to follow the phase name.
    _place.clear();
    if (map_name.empty()) return;
    _place = " · " + map_name;
    if (!room.empty()) _place += " " + room;
}

void Hud::round_intro(int role, const std::string& map_name) {
    // A result left from the previous round would otherwise stand over the intro until process()
    // next runs.
    _p.result->visible = false;
    if (role == SEEKER)
        show_message(
            "[" + map_name + "] 이번 판은 수색자!\n눈을 감고 기다렸다가 물건으로 변신한 친구들을 찾아요",
            ui::SEEKER_TEXT, INTRO_TIME);
    else
        show_message("[" + map_name + "] 이번 판은 숨는 사람!\n물건 가까이 가서 " +
                         korean::with_particle(_action_control(), korean::Particle::EULREUL) + " 눌러요",
                     ui::HIDER_TEXT, INTRO_TIME);
}

void Hud::toggle_pause() {
    // Back while the settings are open closes them and leaves the pause menu as it was.
    if (_p.settings && _p.settings->is_open()) {
        _p.settings->close();
        return;
    }
    _p.pause->visible = !_p.pause->visible;
    // The touch controls are off exactly while the menu is open. The visibility is flipped first,
    // because this line reads the new state.
    _touch->set_enabled(!_p.pause->visible);
    _update_pause();
}

void Hud::_leave() {
    leave_requested.emit();
}

}  // namespace game
