#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_root.h"
#include "game/screen.h"
#include "game/ui/host_finder.h"
#include "game/ui/services.h"
#include "game/ui/ui.h"

namespace game {

class Avatar;
class HostControls;
class MenuPreview;
class Net;
class OptionsStore;
class Profile;
class SettingsDialog;
class Sfx;

// The first screen: the player's name, a character picked on a turning preview, hosting with a
// number of bots and joining a host found on the network or typed in.
class Menu : public Screen {
  public:
    // `services.sfx` must be set.
    explicit Menu(const Services& services);

    // Hosting and joining games on the local network are offered; set before the menu enters the
    // tree.
    bool lan_games = true;
    // The one host this menu joins, as a page joins the host that served it; when set, "이 방에
    // 참가하기" joins it. Set before the menu enters the tree.
    std::string home_host;

    void set_message(const std::string& m) override;
    void on_back() override;

    void on_host();
    void open_join();
    void close_join();
    void select_character(int i);
    void start_host(int bots);
    void join(const std::string& address);
    // "이 방에 참가하기": joins `home_host` under the typed name.
    void join_home();
    // "접속": joins the typed address, if there is one.
    void on_connect();

    tob::LineEdit* name_edit = nullptr;
    std::vector<tob::Button*> char_btns;
    tob::Label* msg_label = nullptr;
    tob::ColorRect* join_layer = nullptr;
    tob::ColorRect* diff_layer = nullptr;
    // "쉬움", "보통", "어려움" in the bot dialog.
    std::vector<tob::Button*> level_btns;
    tob::VBoxContainer* hosts_box = nullptr;
    tob::Label* status_label = nullptr;
    tob::LineEdit* ip_edit = nullptr;
    Avatar* preview = nullptr;
    tob::Label* char_name_label = nullptr;
    tob::Button* settings_btn = nullptr;
    tob::Button* join_home_btn = nullptr;
    SettingsDialog* settings = nullptr;

    tob::UiLayer* layer() const { return _layer; }
    MenuPreview* preview_view() const { return _view; }
    tob::Control* preview_rect() const { return _preview_rect; }

    void ready() override;
    void process(double dt) override;

  private:
    void _save_name();
    void _show_bot_level();
    void _refresh_hosts();
    void _build_background(tob::Control* root);
    void _build_preview(tob::Control* root);
    void _build_main_panel(tob::Control* root);
    void _build_join_dialog(tob::Control* root);
    void _build_bot_dialog(tob::Control* root);
    // A full-screen dimmer that catches the pointer, hidden, with a centred panel holding a column.
    tob::VBoxContainer* _dialog(tob::Control* root, tob::ColorRect*& layer, float min_width, float spacing);
    tob::Button* _back_button(tob::Control* parent);
    // Lays the menu out for the canvas's shape: across or upright.
    void _fit(glm::vec2 canvas);

    Net& _net;
    HostControls& _host;
    Profile& _profile;
    Sfx& _sfx;
    HostFinder* _finder;
    OptionsStore* _options;
    tob::UiLayer* _layer = nullptr;
    MenuPreview* _view = nullptr;
    tob::Control* _preview_rect = nullptr;
    // What changes place or size with the canvas's shape.
    struct Shape {
        tob::MarginContainer* panel = nullptr;
        tob::Label* subtitle = nullptr;
        tob::GridContainer* characters = nullptr;
        tob::GridContainer* buttons = nullptr;
        tob::Button* host = nullptr;
        tob::Button* join = nullptr;
        std::vector<ui::DialogWidth> dialogs;
    } _shape;
};

}  // namespace game
