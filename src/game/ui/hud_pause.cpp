/*
 * Builds the pause menu and keeps it in step with the game: a dimmed layer with the menu in the
 * middle and a page link card beside it. _build_pause creates the widgets and connects their
 * handlers. The handlers for bots, level and map first change the host's game or the profile, then
 * call _update_pause, which reads the state back and redraws the choices. The bot, map and new
 * round controls share one box that only the host sees. Button positions stand for values, so the
 * order in which buttons are built must agree with the index arithmetic in _update_pause.
 */
#include <algorithm>

#include "engine/text/text_layout.h"
#include "game/level/maps.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/session/net_discovery.h"
#include "game/session/page_link.h"
#include "game/ui/hud.h"
#include "game/ui/page_link_card.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 RESUME_COLOUR{0.0f, 0.62f, 0.38f, 1.0f};
constexpr glm::vec4 BOT_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
constexpr glm::vec4 MAP_COLOUR{0.25f, 0.27f, 0.32f, 1.0f};
constexpr glm::vec4 NEW_ROUND_COLOUR{0.15f, 0.45f, 0.85f, 1.0f};
constexpr glm::vec4 LEAVE_COLOUR{0.8f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 SETTINGS_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
constexpr glm::vec2 MAP_BUTTON_SIZE{104.0f, 52.0f};
// The inner margin of the theme's panels that size to their content.
constexpr float PANEL_PAD = 18.0f;
// The pause panel is centred below the round's timer box, which stays readable above it.
constexpr float TOP_CLEARANCE = 100.0f;

void centred(tob::Label* l) {
    l->horizontal_alignment = tob::HAlign::Center;
}
}  // namespace

// A null options pointer is allowed: the settings dialog is then not made and its button is
// hidden. Whoever uses _p.settings must therefore check it, as _fit does.
void Hud::_build_pause(OptionsStore* options, bool fullscreen_row) {
    _p.pause = _root()->add<tob::ColorRect>(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    _p.pause->set_anchors_preset(tob::Preset::FullRect);
    _p.pause->mouse_filter = tob::MouseFilter::Stop;
    _p.pause->pad_scope = true;
    _p.pause->visible = false;
    auto* centre = _p.pause->add<tob::CenterContainer>();
    centre->set_anchors_preset(tob::Preset::FullRect);
    // Only the top edge moves, so the centre moves by half as much: on a canvas 720 high the area
    // runs from 100 to 720 and its middle is at 410 instead of 360.
    centre->offset.y = TOP_CLEARANCE;
    auto* panel = centre->add<tob::PanelContainer>();
    panel->custom_minimum_size.x = PAUSE_WIDTH;
    _pause_panel = panel;
    // Beside the menu, which has no room left below, halfway between it and the right edge.
    auto* link_panel = _p.pause->add<tob::PanelContainer>();
    link_panel->anchor = {1.0f, 0.5f, 1.0f, 0.5f};
    // The space on one side of the menu is (base - menu) / 2 wide, and its middle lies half of
    // that from the right edge, hence the division by four. With a base of 1280 and a menu of 480
    // this would be -200.
    const float link_x = -(tob::UiRoot::BASE_SIZE.x - PAUSE_WIDTH) / 4.0f;
    // Equal left and right, and equal top and bottom offsets make a point, from which the panel
    // grows evenly both ways. Half of TOP_CLEARANCE matches the shift of the menu's centre, so
    // both panels share one middle line.
    link_panel->offset = {link_x, TOP_CLEARANCE / 2.0f, link_x, TOP_CLEARANCE / 2.0f};
    link_panel->grow_h = link_panel->grow_v = tob::Grow::Both;
    _pause_link_panel = link_panel;
    _p.pause_link = link_panel->add<PageLinkCard>();
    auto* column = panel->add<tob::VBoxContainer>();
    // Compact enough to fit between the timer box and the bottom of a 1280 x 720 canvas.
    column->add_constant_override("separation", 8.0f);

    centred(ui::put(column, ui::label("메뉴", 30)));
    _p.pause_info = ui::put(column, ui::label("", 20, {1, 1, 1, 0.85f}));
    centred(_p.pause_info);
    _p.pause_info->autowrap = true;
    // Wrapping follows the width of the last layout: start from the panel's, not from nothing, so
    // the menu's first frame is not as tall as one glyph per line.
    _p.pause_info->set_size({PAUSE_WIDTH - 2.0f * PANEL_PAD, 0.0f});

    _p.resume = ui::put(column, ui::button(_sfx, "계속하기", RESUME_COLOUR, 28));
    _p.resume->custom_minimum_size.y = 58.0f;
    _p.resume->pressed.connect(_p.resume->lifetime(), [this] { toggle_pause(); });

    _p.host_box = column->add<tob::VBoxContainer>();
    _p.host_box->add_constant_override("separation", 6.0f);
    auto* bots = _p.host_box->add<tob::HBoxContainer>();
    bots->add_constant_override("separation", 8.0f);
    _p.bot_minus = ui::put(bots, ui::button(_sfx, "봇 -", BOT_COLOUR, 24));
    _p.bot_text = ui::put(bots, ui::label("", 24));
    _p.bot_plus = ui::put(bots, ui::button(_sfx, "봇 +", BOT_COLOUR, 24));
    _p.bot_text->size_flags_h = tob::SIZE_EXPAND_FILL;
    _p.bot_text->vertical_alignment = tob::VAlign::Center;
    centred(_p.bot_text);
    // The init capture copies the step, since a lambda could not capture a structured binding by
    // name before C++20. No limit is applied here: from 0 the minus button asks for -1. The text
    // is then redrawn from the count the game holds, not from the one asked for.
    for (auto [b, step] : {std::pair{_p.bot_minus, -1}, std::pair{_p.bot_plus, 1}}) {
        b->custom_minimum_size = {110.0f, 58.0f};
        b->pressed.connect(b->lifetime(), [this, step = step] {
            _host.set_bot_count(_game.bot_count() + step);
            _update_pause();
        });
    }

    auto* levels = _p.host_box->add<tob::HBoxContainer>();
    levels->add_constant_override("separation", 8.0f);
    auto* level_label = ui::put(levels, ui::label("봇 실력", 20, {1, 1, 1, 0.7f}));
    level_label->vertical_alignment = tob::VAlign::Center;
    // This order must follow the numeric values of BotLevel, because _update_pause turns a
    // button's index straight into a level.
    for (BotLevel l : {BotLevel::EASY, BotLevel::NORMAL, BotLevel::HARD}) {
        tob::Button* b = ui::put(levels, ui::button(_sfx, bot_level_name(l), BOT_COLOUR, 22));
        b->custom_minimum_size.y = 52.0f;
        b->size_flags_h = tob::SIZE_EXPAND_FILL;
        b->pressed.connect(b->lifetime(), [this, l] { _pick_bot_level(l); });
        _level_btns.push_back(b);
    }

    ui::put(_p.host_box, ui::label("다음 판 맵", 18, {1, 1, 1, 0.7f}));
    auto* grid = _p.host_box->add<tob::GridContainer>();
    _map_grid = grid;
    grid->add_constant_override("h_separation", 6.0f);
    grid->add_constant_override("v_separation", 6.0f);
    // Choice -1 is the random map and the others are map indices, so button k stands for choice k
    // - 1. Three maps make four buttons, for -1, 0, 1 and 2.
    for (int choice = -1; choice < maps::count(); ++choice) {
        // Both branches end up as a temporary string, which the const reference keeps alive to the
        // end of the loop body.
        const std::string& label = choice < 0 ? std::string("랜덤") : maps::name_of(choice);
        tob::Button* b = ui::put(grid, ui::button(_sfx, label, MAP_COLOUR, 20));
        b->custom_minimum_size = MAP_BUTTON_SIZE;
        b->size_flags_h = tob::SIZE_EXPAND_FILL;
        b->pressed.connect(b->lifetime(), [this, choice] { _pick_map(choice); });
        _map_btns.push_back(b);
    }

    _p.new_round = ui::put(_p.host_box, ui::button(_sfx, "새 라운드 시작 (방장)", NEW_ROUND_COLOUR, 24));
    _p.new_round->custom_minimum_size.y = 54.0f;
    // The button can be pressed only while the menu is shown, so the toggle closes it before the
    // new round begins.
    _p.new_round->pressed.connect(_p.new_round->lifetime(), [this] {
        toggle_pause();
        _host.new_round_now();
    });

    auto* last = column->add<tob::HBoxContainer>();
    last->add_constant_override("separation", 8.0f);
    _p.settings_btn = ui::put(last, ui::button(_sfx, "설정", SETTINGS_COLOUR, 24));
    _p.leave = ui::put(last, ui::button(_sfx, "나가기", LEAVE_COLOUR, 24));
    for (tob::Button* b : {_p.settings_btn, _p.leave}) {
        b->custom_minimum_size.y = 54.0f;
        b->size_flags_h = tob::SIZE_EXPAND_FILL;
    }
    _p.leave->pressed.connect(_p.leave->lifetime(), [this] { _leave(); });
    if (options) {
        // The dialog is a child of the root, not of the pause layer, so hiding that layer does not
        // hide the dialog with it.
        _p.settings = ui::put(_root(), std::make_unique<SettingsDialog>(_sfx, *options, fullscreen_row));
        _p.settings_btn->pressed.connect(_p.settings_btn->lifetime(), [this] { _p.settings->open(); });
    }
    _p.settings_btn->visible = options != nullptr;
}

// Seeker bots hunt at the new level from their next move; the choice is kept for later games.
void Hud::_pick_bot_level(BotLevel l) {
    _profile.bot_level = l;
    _profile.save_bot_level();
    _update_pause();
}

void Hud::_pick_map(int choice) {
    // The redraw marks the map that the game reports, so the highlight follows the host's state
    // and not the button that was pressed.
    _host.choose_map(choice);
    _update_pause();
}

// Gives the map buttons one common minimum width, so that a long name does not make its own grid
// column wider than the rest. The width is that of the widest text line plus the style's side
// margins, but at least MAP_BUTTON_SIZE.x. A line of 90 with margins of 12 and 12 makes every
// button 114 wide, while a widest sum of 100 leaves them at 104.
void Hud::_even_map_columns() {
    float widest = MAP_BUTTON_SIZE.x;
    for (tob::Button* b : _map_btns) {
        const tob::StyleBox* look = b->get_style("normal");
        const float margins = look ? look->content_margin.x + look->content_margin.z : 0.0f;
        for (const tob::TextLine& l : tob::layout_text(b->get_font(), b->text, b->get_font_size(), 0.0f))
            widest = std::max(widest, l.width + margins);
    }
    for (tob::Button* b : _map_btns) b->custom_minimum_size.x = widest;
}

// Without a discovery object the link is made from an empty address list.
std::string Hud::_page_link() const {
    return page_link(_discovery ? _discovery->local_ipv4s() : std::vector<std::string>{}, PAGE_PORT);
}

// Redraws everything in the menu that can change. It only reads the game, the profile and the
// network, so it can be called again at any time after _build_pause.
void Hud::_update_pause() {
    const bool host = _net.is_host();
    _p.host_box->visible = host;
    _p.bot_text->text = "봇 " + std::to_string(_game.bot_count()) + "명";
    _even_map_columns();
    // Index 0 is the random choice, so the comparison shifts by one: with map_choice() at 2, the
    // button at index 3 is marked.
    for (size_t k = 0; k < _map_btns.size(); ++k)
        ui::show_choice(_map_btns[k], static_cast<int>(k) - 1 == _game.map_choice(), MAP_COLOUR);
    for (size_t k = 0; k < _level_btns.size(); ++k)
        ui::show_choice(_level_btns[k], BotLevel(k) == _profile.bot_level, BOT_COLOUR);
    _p.pause_link->set_link(host ? _page_link() : "");
    // The frame copies the card's own visible flag, so this must come after set_link; otherwise
    // the frame could stand there empty or stay hidden around a link.
    _p.pause_link->parent()->visible = _p.pause_link->visible;
    // A guest sees only whose room this is; the addresses below concern the host.
    if (!host) {
        _p.pause_info->text = _net.host_name + " 님의 방에 참가 중";
        return;
    }
    std::string addresses;
    if (_discovery)
        for (const std::string& a : _discovery->local_ipv4s())
            addresses += (addresses.empty() ? "" : ", ") + a;
    // With no address to give, the line asks the host to check the Wi-Fi connection instead.
    if (addresses.empty()) addresses = "와이파이 연결 확인";
    _p.pause_info->text = "내가 방장이에요! 다른 기기에서 '방 참가하기'를 누르세요.\n방 주소: " + addresses;
}

}  // namespace game
