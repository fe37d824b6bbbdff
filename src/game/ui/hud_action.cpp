// The prompt under the player on keys and pads: what the action would do and what does it.
#include <string>

#include "engine/ui/label.h"
#include "game/ui/hud.h"
#include "game/ui/touch_controls.h"
#include "game/ui/ui.h"

namespace game {

namespace {

constexpr const char* ACT_KEY = "F";
constexpr const char* PAD_ACT_BUTTON = "X";
// The touch controls' action button, by what it shows when nothing is in reach.
constexpr const char* TOUCH_ACT_BUTTON = "'변신' 버튼";
constexpr const char* TURN_KEY = "R";
constexpr const char* PAD_TURN_BUTTON = "R3";
constexpr const char* TURN_TEXT = "돌리기";
constexpr int PROMPT_FONT = 24;

}  // namespace

void Hud::_build_action_prompt() {
    _p.action_prompt = ui::put(_root(), ui::label("", PROMPT_FONT, glm::vec4(1.0f), 6));
    _p.action_prompt->mouse_filter = tob::MouseFilter::Ignore;
    _p.action_prompt->anchor = {0.0f, 1.0f, 1.0f, 1.0f};
    _p.action_prompt->horizontal_alignment = tob::HAlign::Center;
    _p.action_prompt->vertical_alignment = tob::VAlign::Center;
}

std::string Hud::_action_control() const {
    if (_touch->show_controls) return TOUCH_ACT_BUTTON;
    return pad_active && pad_active() ? PAD_ACT_BUTTON : ACT_KEY;
}

void Hud::_update_action_prompt() {
    // The touch controls' buttons say it themselves.
    std::string text;
    if (!_touch->show_controls && !_action_text.empty()) {
        const bool pad = pad_active && pad_active();
        std::string action = _action_text;
        for (char& c : action)
            if (c == '|') c = ' ';
        text = "[" + _action_control() + "] " + action;
        if (_touch->turn_shown)
            text += std::string("   [") + (pad ? PAD_TURN_BUTTON : TURN_KEY) + "] " + TURN_TEXT;
    }
    if (_p.action_prompt->text != text) _p.action_prompt->text = text;
}

}  // namespace game
