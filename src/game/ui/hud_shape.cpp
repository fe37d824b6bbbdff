#include "game/ui/hud.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr float EDGE = 8.0f;
constexpr float M = ui::PORTRAIT_MARGIN;
// Upright, what stands below the timer box and the role chip starts this far down.
constexpr float UPRIGHT_BELOW_TOP = 132.0f;
// Upright, the round's messages, the dizzy line and the waiting note share a band in the middle,
// above the touch controls' reach.
constexpr float UPRIGHT_MESSAGE_TOP = 0.4f;
constexpr int MAP_COLUMNS = 5, UPRIGHT_MAP_COLUMNS = 3;
constexpr float PROMPT_BOTTOM = 20.0f, PROMPT_HEIGHT = 40.0f;
}  // namespace

// Across, the HUD keeps the desktop's places: the board top right, the key hint under the role
// chip, messages high in the middle. Upright there is no room beside the timer: the board goes
// under it, the key hint to the bottom, and the middle texts span the width and wrap.
void Hud::_fit(glm::vec2 canvas) {
    const bool upright = tob::UiRoot::is_portrait(canvas);
    const float side = upright ? M : MESSAGE_MARGIN;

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
    _p.message->offset = {side, band, -side, band + 120.0f};
    // Wrapping follows the width of the last layout: a message shown before the first one would
    // otherwise be laid out a glyph per line, far taller than its band.
    _p.message->set_size({canvas.x - 2.0f * side, 120.0f});

    _p.dizzy->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.0f, 1.0f, 1.0f, 1.0f);
    _p.dizzy->offset = upright ? glm::vec4(M, band + 130.0f, -M, band + 170.0f)
                               : glm::vec4(MESSAGE_MARGIN * 1.8f, -90.0f, -MESSAGE_MARGIN * 1.8f, -50.0f);

    _p.waiting->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.5f, 1.0f, 0.5f, 1.0f);
    _p.waiting->offset = upright ? glm::vec4(M, band, -M, band) : glm::vec4(0.0f, -250.0f, 0.0f, -250.0f);
    _p.waiting_text->autowrap = upright;

    _p.result->anchor = upright ? glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) : glm::vec4(0.5f, 0.0f, 0.5f, 0.0f);
    _p.result->offset = upright ? glm::vec4(EDGE, UPRIGHT_BELOW_TOP, -EDGE, UPRIGHT_BELOW_TOP)
                                : glm::vec4(0.0f, RESULT_TOP, 0.0f, RESULT_TOP);
    _p.result_text->autowrap = upright;
    _upright = upright;

    ui::fit_dialog({_pause_panel, PAUSE_WIDTH}, canvas);
    _map_grid->columns = upright ? UPRIGHT_MAP_COLUMNS : MAP_COLUMNS;
    if (_p.settings) _p.settings->fit(canvas);
}

}  // namespace game
