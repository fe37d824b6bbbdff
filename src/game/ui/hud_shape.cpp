#include "game/ui/hud.h"

#include <algorithm>

#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr float EDGE = 8.0f;
constexpr float M = ui::PORTRAIT_MARGIN;
// Upright, what stands below the timer box and the role chip starts this far down.
constexpr float UPRIGHT_BELOW_TOP = 132.0f;
// Upright, the result goes in the board's place, under the role chip.
constexpr float UPRIGHT_RESULT_TOP = UPRIGHT_BELOW_TOP + 64.0f;
// Upright, the timer box starts right of the menu button.
constexpr float UPRIGHT_TOP_LEFT = 120.0f;
// Upright, the round's messages, the dizzy line and the waiting note share a band in the middle,
// above the touch controls' reach.
constexpr float UPRIGHT_MESSAGE_TOP = 0.36f;
constexpr int MAP_COLUMNS = 5, UPRIGHT_MAP_COLUMNS = 3;
constexpr float MESSAGE_HEIGHT = 120.0f;
constexpr float PROMPT_BOTTOM = 20.0f, PROMPT_HEIGHT = 40.0f;
}  // namespace

// Across, the HUD keeps the desktop's places: the board top right, the key hint under the role
// chip, messages high in the middle. Upright there is no room beside the timer: the board goes
// under it, the key hint to the bottom, and the middle texts span the width and wrap.
void Hud::_fit(glm::vec2 canvas) {
    const bool upright = tob::UiRoot::is_portrait(canvas);
    const float side = upright ? M : MESSAGE_MARGIN;

    // Upright the timer box takes the width beside the menu button, and the role chip goes under
    // the button, beside the board.
    _p.top->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.5f, 0.0f, 0.5f, 0.0f);
    _p.top->offset =
        upright ? glm::vec4(UPRIGHT_TOP_LEFT, EDGE, -EDGE, EDGE) : glm::vec4(0.0f, EDGE, 0.0f, EDGE);
    _p.chip->set_position({10.0f, upright ? UPRIGHT_BELOW_TOP : 74.0f});

    _p.board->offset = upright ? glm::vec4(-EDGE, UPRIGHT_BELOW_TOP, -EDGE, UPRIGHT_BELOW_TOP)
                               : glm::vec4(-EDGE, EDGE, -EDGE, EDGE);

    _p.key_hint->anchor = upright ? glm::vec4(0.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(0.0f);
    _p.key_hint->offset = upright ? glm::vec4(12.0f, -PROMPT_BOTTOM - PROMPT_HEIGHT - 70.0f, -12.0f,
                                              -PROMPT_BOTTOM - PROMPT_HEIGHT - 4.0f)
                                  : glm::vec4(12.0f, 132.0f, 12.0f, 132.0f);
    _p.key_hint->autowrap = upright;
    _p.key_hint->vertical_alignment = upright ? tob::VAlign::Bottom : tob::VAlign::Top;

    _p.action_prompt->offset = {side, -PROMPT_BOTTOM - PROMPT_HEIGHT, -side, -PROMPT_BOTTOM};

    const float band = upright ? UPRIGHT_MESSAGE_TOP * canvas.y : 170.0f;
    _message_top = band;
    _p.message->offset = {side, band, -side, band + MESSAGE_HEIGHT};
    // Wrapping follows the width of the last layout: a message shown before the first one would
    // otherwise be laid out a glyph per line, far taller than its band.
    _p.message->set_size({canvas.x - 2.0f * side, MESSAGE_HEIGHT});

    _p.dizzy->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.0f, 1.0f, 1.0f, 1.0f);
    _p.dizzy->offset = upright ? glm::vec4(M, band + 130.0f, -M, band + 170.0f)
                               : glm::vec4(MESSAGE_MARGIN * 1.8f, -90.0f, -MESSAGE_MARGIN * 1.8f, -50.0f);

    _p.waiting->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.5f, 1.0f, 0.5f, 1.0f);
    _p.waiting->offset = upright ? glm::vec4(M, band, -M, band) : glm::vec4(0.0f, -250.0f, 0.0f, -250.0f);
    _p.waiting_text->autowrap = upright;

    _p.result->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.5f, 0.0f, 0.5f, 0.0f);
    _p.result->offset = upright ? glm::vec4(EDGE, UPRIGHT_RESULT_TOP, -EDGE, UPRIGHT_RESULT_TOP)
                                : glm::vec4(0.0f, RESULT_TOP, 0.0f, RESULT_TOP);
    _p.result_text->autowrap = upright;
    _upright = upright;

    ui::fit_dialog({_pause_panel, PAUSE_WIDTH}, canvas);
    _map_grid->columns = upright ? UPRIGHT_MAP_COLUMNS : MAP_COLUMNS;
    if (_p.settings) _p.settings->fit(canvas);
}

void Hud::_keep_messages_off_the_result() {
    float top = _message_top;
    if (_upright && _p.result->visible) {
        const tob::Rect2 r = _p.result->global_rect();
        top = std::max(top, r.pos.y + r.size.y + EDGE);
    }
    _p.message->offset.y = top;
    _p.message->offset.w = top + MESSAGE_HEIGHT;
}

}  // namespace game
