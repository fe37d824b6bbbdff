#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "game/profile/options.h"

namespace game {

class Sfx;

// "설정": the player's preferences in a dialog over the menu or the round. Every press changes the
// stored options at once (and so the sound, camera, window and picture); "닫기" or the back
// request closes it. A full-screen dimmer that catches the pointer, hidden until opened.
class SettingsDialog : public tob::ColorRect {
  public:
    static constexpr int VOLUME_STEP = 10;
    static constexpr int SENSITIVITY_STEP = 25;

    // `fullscreen_row`: whether the window can leave fullscreen at all (not on phones).
    SettingsDialog(Sfx& sfx, OptionsStore& store, bool fullscreen_row = true);

    void open();
    void close();
    bool is_open() const { return visible; }
    // Narrows the dialog to an upright canvas.
    void fit(glm::vec2 canvas);

    // The dialog's controls, for tests and pictures.
    struct Widgets {
        tob::Button* volume_down = nullptr;
        tob::Label* volume = nullptr;
        tob::Button* volume_up = nullptr;
        tob::Button* mute = nullptr;
        tob::Button* sensitivity_down = nullptr;
        tob::Label* sensitivity = nullptr;
        tob::Button* sensitivity_up = nullptr;
        tob::Button* invert_y = nullptr;
        tob::Button* fullscreen = nullptr;
        std::array<tob::Button*, 3> quality{};  // 낮음, 보통, 높음
        tob::Button* show_fps = nullptr;
        tob::Button* close = nullptr;
    };
    const Widgets& widgets() const { return _p; }

  private:
    tob::HBoxContainer* _row(tob::VBoxContainer* column, const std::string& name);
    void _stepper(tob::HBoxContainer* row, tob::Button*& down, tob::Label*& value, tob::Button*& up,
                  std::function<void(Options&, int)> change);
    tob::Button* _toggle(tob::HBoxContainer* row, std::function<bool&(Options&)> field);
    void _change(const std::function<void(Options&)>& edit);
    void _refresh();

    Sfx& _sfx;
    OptionsStore& _store;
    Widgets _p;
    tob::Control* _panel = nullptr;
    // Each toggle with the option it shows.
    std::vector<std::pair<tob::Button*, std::function<bool&(Options&)>>> _toggles;
};

}  // namespace game
