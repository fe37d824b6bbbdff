/*
 * Builds and refills the score board, a half-transparent panel with one row for each participant
 * of the round. _build_board runs once and leaves the row box in _p.rows. refresh_board needs that
 * box: it empties it and writes a heading and fresh rows from the round's participants, so no row
 * keeps state between refreshes.
 */
#include <algorithm>
#include <utility>

#include "game/session/game.h"
#include "game/session/net.h"
#include "game/ui/hud.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 SEEKER_SQUARE{0.9f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec4 HIDER_SQUARE{0.2f, 0.55f, 1.0f, 1.0f};
constexpr float BOARD_MIN_WIDTH = 250.0f;
constexpr float SQUARE = 14.0f;
}  // namespace

void Hud::_build_board() {
    auto* board = _root()->add<tob::PanelContainer>();
    board->mouse_filter = tob::MouseFilter::Ignore;
    board->add_style_override("panel", ui::box({0, 0, 0, 0.5f}, 12, glm::vec4(0.0f), 0, 12));
    // Both horizontal anchors sit on the right edge, so the width comes from the content, and
    // growing towards the start extends it into the canvas.
    board->anchor = {1.0f, 0.0f, 1.0f, 0.0f};
    board->grow_h = tob::Grow::Begin;
    board->custom_minimum_size.x = BOARD_MIN_WIDTH;
    _p.board = board;
    _p.rows = board->add<tob::VBoxContainer>();
    _p.rows->mouse_filter = tob::MouseFilter::Ignore;
    _p.rows->add_constant_override("separation", 2.0f);
}

void Hud::refresh_board() {
    for (const auto& row : _p.rows->children()) row->queue_free();
    ui::put(_p.rows, ui::label("점수판", 17, {1, 1, 1, 0.7f}));

    // The pointers refer to the round's own entries and are used only within this call.
    std::vector<std::pair<int, const Participant*>> order;
    order.reserve(_game.round().participants.size());
    for (const auto& [id, part] : _game.round().participants) order.emplace_back(id, &part);
    // A stable sort keeps equal scores in the container's order: 3, 5, 3 becomes 5 and then the
    // two 3s as they stood, so ties do not swap rows from one refresh to the next.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->score > b.second->score; });

    const int me = _net.my_id();
    for (const auto& [id, part] : order) {
        auto* row = _p.rows->add<tob::HBoxContainer>();
        row->mouse_filter = tob::MouseFilter::Ignore;
        row->add_constant_override("separation", 8.0f);
        auto* square = row->add<tob::ColorRect>(part->role == SEEKER ? SEEKER_SQUARE : HIDER_SQUARE);
        square->mouse_filter = tob::MouseFilter::Ignore;
        square->custom_minimum_size = {SQUARE, SQUARE};
        square->size_flags_v = tob::SIZE_SHRINK_CENTER;
        tob::Label* who = ui::put(row, ui::label(part->name, 19, id == me ? ui::GOOD_NEWS : glm::vec4(1.0f)));
        // The name takes the width that the square and the score leave, and is clipped when
        // longer.
        who->size_flags_h = tob::SIZE_EXPAND_FILL;
        who->clip_text = true;
        who->vertical_alignment = tob::VAlign::Center;
        tob::Label* score = ui::put(row, ui::label(std::to_string(part->score) + "점", 17, ui::POINTS_TEXT));
        score->vertical_alignment = tob::VAlign::Center;
    }
}

}  // namespace game
