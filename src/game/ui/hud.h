#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_root.h"
#include "game/profile/settings.h"
#include "game/ui/hud_api.h"
#include "game/ui/services.h"
#include "game/ui/touch_controls.h"

namespace tob {
class App;
}

namespace game {

class Discovery;
class Game;
class HostControls;
class Net;
class OptionsStore;
class Profile;
class SettingsDialog;
class Sfx;

// The 2D layer over the round on every peer: phase, time, place, hiders left, the local role, the
// scoreboard, messages, the seeker's blindfold, the result and the pause menu (whose host buttons
// are the only way the HUD changes the round). It owns the touch controls.
class Hud : public tob::Node, public HudApi {
  public:
    static constexpr int LAYER = 10;
    // The reveal's panel starts below the message band, so that what the message says stays seen.
    static constexpr float RESULT_TOP = 300.0f;
    static constexpr float PAUSE_WIDTH = 540.0f;
    // More rows than this go into two columns.
    static constexpr int RESULT_ROWS_PER_COLUMN = 10;
    // The timer turns red below this many seconds of seeking.
    static constexpr double RED_BELOW = 20.0;
    static constexpr double BOARD_EVERY = 0.5;
    // The longest time the timer and the blindfold show; longer (or endless) times show as this.
    static constexpr double TIME_SHOWN_MAX = 99 * 60 + 59;
    static constexpr double FADE_TIME = 0.6;
    static constexpr float MESSAGE_MARGIN = 260.0f;

    // Everything the HUD shows, for the world's test mode, tests and pictures.
    struct Widgets {
        tob::PanelContainer* top = nullptr;
        tob::Label* phase = nullptr;
        tob::Label* timer = nullptr;
        tob::Label* hiders = nullptr;
        tob::Button* menu = nullptr;
        tob::PanelContainer* chip = nullptr;
        tob::Label* chip_text = nullptr;
        tob::Label* key_hint = nullptr;
        // What the action would do, with the key or button that does it (keys and pads only).
        tob::Label* action_prompt = nullptr;
        tob::PanelContainer* board = nullptr;
        tob::VBoxContainer* rows = nullptr;
        tob::Label* message = nullptr;
        tob::ColorRect* blindfold = nullptr;
        tob::Label* blind_text = nullptr;
        tob::PanelContainer* result = nullptr;
        tob::Label* result_text = nullptr;
        // One row per participant: name, fate, points of the round.
        tob::GridContainer* result_rows = nullptr;
        tob::Label* dizzy = nullptr;
        tob::PanelContainer* waiting = nullptr;
        tob::Label* waiting_text = nullptr;
        tob::ColorRect* pause = nullptr;
        tob::Label* pause_info = nullptr;
        tob::Button* resume = nullptr;
        tob::VBoxContainer* host_box = nullptr;
        tob::Button* bot_minus = nullptr;
        tob::Label* bot_text = nullptr;
        tob::Button* bot_plus = nullptr;
        tob::Button* new_round = nullptr;
        tob::Button* settings_btn = nullptr;
        tob::Button* leave = nullptr;
        SettingsDialog* settings = nullptr;
    };

    // `touch` are the on-screen controls the HUD places over its other elements; without
    // `services.options` the pause menu has no "설정". `services.sfx` must be set.
    Hud(const Services& services, std::unique_ptr<TouchControls> touch);

    // Whether the player is on a game pad now: the key hint then names the pad's buttons.
    std::function<bool()> pad_active;

    // The HUD of a running program's world screen: touch controls as the device wants them (or
    // as the command line forced them), fed the raw touches of `services.app` in canvas pixels of
    // `services.ui`, both of which must be set.
    static HudMade make(const Services& services);

    void show_message(const std::string& text, glm::vec4 colour = glm::vec4(1.0f), double dur = 3.0) override;
    void set_action(const std::string& text, glm::vec4 colour) override;
    void set_place(const std::string& map_name, const std::string& room) override;
    void set_dizzy(double seconds) override;
    void set_taunt(const std::string& text, glm::vec4 colour) override;
    void round_intro(int role, const std::string& map_name) override;
    void show_result(const RoundResult& r, const std::string& map_name, std::optional<bool> won) override;
    // A hider's fate in the reveal: "철수에게 42초에 잡힘", "끝까지 숨음"; a seeker's "수색자".
    static std::string fate_text(const RoundFate& f);
    void refresh_board() override;
    void toggle_pause() override;
    TouchControls* touch() const override { return _touch; }

    const Widgets& widgets() const { return _p; }
    tob::UiLayer* layer() const { return _layer; }
    // "랜덤" first, then one per map in the map table's order.
    const std::vector<tob::Button*>& map_buttons() const { return _map_btns; }
    // "쉬움", "보통", "어려움" in the host's controls.
    const std::vector<tob::Button*>& level_buttons() const { return _level_btns; }
    bool paused() const { return _p.pause->visible; }

    void process(double dt) override;

    // The timer's text for that many seconds left: whole minutes and seconds, both truncated.
    static std::string timer_text(double rem);

  private:
    // Places what the HUD shows for the canvas's shape: across or upright.
    void _fit(glm::vec2 canvas);
    // Upright, the result stands where the messages would go: they move down below it.
    void _keep_messages_off_the_result();
    void _build_top();
    void _build_board();
    void _build_middle();
    void _build_result();
    void _update_waiting(int ph);
    void _build_pause(OptionsStore* options, bool fullscreen_row);
    void _update_pause();
    // The grid's columns share its width equally: every map button as wide as the widest.
    void _even_map_columns();
    void _update_top(int ph, double rem);
    void _update_role_chip();
    void _update_blindfold(int ph, double rem);
    void _update_message(double dt);
    void _update_key_hint();
    void _build_action_prompt();
    void _update_action_prompt();
    // The name of what acts on this device: a key, a pad's button, or the touch button.
    std::string _action_control() const;
    void _pick_map(int choice);
    void _pick_bot_level(BotLevel l);
    void _leave();
    tob::Control* _root() const { return _layer->root(); }

    Net& _net;
    // The round it shows, and the host's say over it: the pause menu's host buttons.
    const Game& _game;
    HostControls& _host;
    Profile& _profile;
    const Discovery* _discovery;
    Sfx& _sfx;
    tob::UiLayer* _layer = nullptr;
    TouchControls* _touch = nullptr;
    Widgets _p;
    tob::Control* _pause_panel = nullptr;
    tob::GridContainer* _map_grid = nullptr;
    bool _upright = false;
    float _message_top = 0.0f;
    std::vector<tob::Button*> _map_btns;
    std::vector<tob::Button*> _level_btns;

    // The message's fade: seconds left at full opacity, then whether it is fading out.
    double _msg_hold = 0.0;
    bool _msg_fading = false;
    double _board_t = 0.0;
    std::string _action_text;
    std::string _place;
    int _chip_role = -1;
    bool _timer_red = false;
};

}  // namespace game
