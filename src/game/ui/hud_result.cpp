// The reveal at a round's end: who won, how each hider fared, and the points of the round.
#include <algorithm>
#include <cmath>

#include "game/session/game.h"
#include "game/ui/hud.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 FATE{1.0f, 1.0f, 1.0f, 0.85f};
constexpr int ROW_FONT = 17;
constexpr int CELLS_PER_ROW = 3;
}  // namespace

void Hud::_build_result() {
    _p.result = _root()->add<tob::PanelContainer>();
    _p.result->mouse_filter = tob::MouseFilter::Ignore;
    // The anchors set in _fit give the place; across, they are a point at the middle, and the
    // panel widens evenly from it.
    _p.result->grow_h = tob::Grow::Both;
    _p.result->visible = false;
    auto* column = _p.result->add<tob::VBoxContainer>();
    column->mouse_filter = tob::MouseFilter::Ignore;
    column->add_constant_override("separation", 10.0f);
    _p.result_text = ui::put(column, ui::label("", 30, WHITE, 8));
    _p.result_text->mouse_filter = tob::MouseFilter::Ignore;
    _p.result_text->horizontal_alignment = tob::HAlign::Center;
    _p.result_rows = column->add<tob::GridContainer>();
    _p.result_rows->mouse_filter = tob::MouseFilter::Ignore;
    _p.result_rows->add_constant_override("h_separation", 18.0f);
    _p.result_rows->add_constant_override("v_separation", 2.0f);
}

// Words one participant's fate. A seeker has no fate of their own, and an uncaught hider stayed
// hidden to the end. For a caught hider with at = 42 the text is "42초에 잡힘", preceded by the
// catcher's name when there is one.
std::string Hud::fate_text(const RoundFate& f) {
    if (!f.hider) return "수색자";
    if (!f.caught) return "끝까지 숨음";
    const std::string when = std::to_string(f.at) + "초에 잡힘";
    return f.by.empty() ? when : f.by + "에게 " + when;
}

// An empty won leaves out the personal line and keeps the title white. True adds the winning line
// in the good news colour, and false adds the encouraging one in white.
void Hud::show_result(const RoundResult& r, const std::string& map_name, std::optional<bool> won) {
    std::string title =
        "[" + map_name + "] " +
        (r.winner == HIDER ? "숨는 사람 승리! 끝까지 들키지 않았어요" : "수색자 승리! 모두 찾았어요");
    if (won) title += *won ? "\n이겼어요!" : "\n다음 판에 다시 도전!";
    _p.result_text->text = title;
    _p.result_text->add_color_override("font_color", won.value_or(false) ? ui::GOOD_NEWS : WHITE);

    for (const auto& cell : _p.result_rows->children()) cell->queue_free();
    // The hiders first, as the round told of them; then the seekers.
    std::vector<const RoundFate*> rows;
    // Two passes split the groups while keeping the order of r.fates within each. The pointers are
    // valid only as long as r, which outlives this call.
    for (const auto& [id, f] : r.fates)
        if (f.hider) rows.push_back(&f);
    for (const auto& [id, f] : r.fates)
        if (!f.hider) rows.push_back(&f);
    // A participant takes three cells, so a long list gets six grid columns. The grid fills line
    // by line: the first two participants share the first line, the next two the second.
    const bool two_columns = int(rows.size()) > RESULT_ROWS_PER_COLUMN;
    _p.result_rows->columns = CELLS_PER_ROW * (two_columns ? 2 : 1);
    for (const RoundFate* f : rows) {
        // Returns the label so that the points cell can be right-aligned after it is made.
        auto cell = [this](const std::string& text, glm::vec4 colour) {
            tob::Label* l = ui::put(_p.result_rows, ui::label(text, ROW_FONT, colour));
            l->mouse_filter = tob::MouseFilter::Ignore;
            return l;
        };
        cell(f->name, f->hider ? ui::HIDER_TEXT : ui::SEEKER_TEXT);
        cell(fate_text(*f), f->hider && !f->caught ? ui::GOOD_NEWS : FATE);
        cell("+" + std::to_string(f->gained) + "점", ui::POINTS_TEXT)->horizontal_alignment =
            tob::HAlign::Right;
    }
    _p.result->visible = true;
}

}  // namespace game
