/*
 * Runs the title screen, from choosing a name and character to hosting or joining a room. ready()
 * builds the background, preview, main panel and two hidden dialogs, and _fit rearranges them
 * whenever the canvas changes size. Hosting goes from on_host through the bot dialog to
 * start_host, which opens the network game and then moves to the world. Joining goes through
 * open_join, or through join_home without the dialog, and ends in join(). The profile holds the
 * chosen name, character and bot level, and _shape holds the widgets whose layout depends on the
 * canvas.
 */
#include "game/ui/menu.h"

#include <cstdio>

#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/platform/app.h"
#include "engine/text/font.h"
#include "engine/ui/rects.h"
#include "engine/ui/scroll_container.h"
#include "game/catalog/chars.h"
#include "game/colour.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/names.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/menu_preview.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 LEVEL_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
// Of an upright canvas's height, what the character preview takes at the top.
constexpr float PREVIEW_SHARE = 0.3f;

glm::vec4 rgb(std::string_view hex) {
    return glm::vec4(colours::hex(hex), 1.0f);
}

// Formats into a fixed buffer, so output beyond 255 bytes is cut off. The arguments go through to
// snprintf unchecked: they must match the format, and a std::string has to be passed as c_str().
template <typename... A>
std::string format(const char* fmt, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
}  // namespace

// The sound service is dereferenced here and must exist. The finder and the options are kept as
// pointers and may be null; the code checks them before use.
Menu::Menu(const Services& services)
    : _net(services.net),
      _host(services.game),
      _profile(services.profile),
      _sfx(*services.sfx),
      _finder(services.finder),
      _options(services.options) {}

// The order matters. The main panel creates settings_btn, which is used further down, and _fit
// touches widgets from all the builders, so it is connected after them. select_character comes
// last because it needs the character buttons, the preview and the name label.
void Menu::ready() {
    _layer = add<tob::UiLayer>(1);
    tob::Control* root = _layer->root();
    root->theme = ui::theme();
    root->pad_scope = true;
    _build_background(root);
    _build_preview(root);
    _build_main_panel(root);
    _build_join_dialog(root);
    _build_bot_dialog(root);
    _layer->resized.connect(lifetime(), [this](glm::vec2 canvas) { _fit(canvas); });
    if (_options) {
        // The fullscreen row is left out only when a holder reports a mobile app; without a holder
        // the row is there.
        settings = ui::put(
            root, std::make_unique<SettingsDialog>(_sfx, *_options, !(holder && holder->app().is_mobile())));
        settings_btn->pressed.connect(settings_btn->lifetime(), [this] { settings->open(); });
    }
    settings_btn->visible = settings != nullptr;
    if (_finder) _finder->hosts_updated.connect(lifetime(), [this] { _refresh_hosts(); });
    // Applies the stored character through the same path as a click, so an index outside the
    // current list is wrapped into it.
    select_character(_profile.character);
}

void Menu::process(double) {
    // The preview renders at the size it is shown at, in window pixels.
    if (holder && _preview_rect) {
        // A rect of 500 x 700 at scale 1.5 gives 750 x 1050 pixels. The lower bound of 1 x 1
        // covers a rect that has no size yet, and the comparison avoids resizing the view on
        // frames where nothing changed.
        float s = tob::UiRoot::scale_for(holder->app().window_size());
        glm::ivec2 px = glm::max(glm::ivec2(glm::round(_preview_rect->size() * s)), glm::ivec2(1));
        if (px != _view->size()) _view->set_size(px);
    }
}

void Menu::_build_background(tob::Control* root) {
    auto* bg = root->add<tob::TextureRect>();
    bg->texture = tob::linear_gradient_image({64, 64}, rgb("16324f"), rgb("2e6b4f"), {0, 0}, {0.4f, 1.0f});
    bg->mouse_filter = tob::MouseFilter::Ignore;
    bg->set_anchors_preset(tob::Preset::FullRect);
}

void Menu::_build_preview(tob::Control* root) {
    // The view is a child of the menu itself, outside the UI layer; the layer shows only its
    // texture, in a rect that process() measures.
    _view = add<MenuPreview>();
    preview = _view->avatar();
    auto* shown = root->add<tob::TextureRect>();
    shown->texture = _view->texture();
    shown->mouse_filter = tob::MouseFilter::Ignore;
    _preview_rect = shown;

    char_name_label = ui::put(root, ui::label("", 34, WHITE, 10));
    char_name_label->horizontal_alignment = tob::HAlign::Center;
    char_name_label->vertical_alignment = tob::VAlign::Center;
}

void Menu::_build_main_panel(tob::Control* root) {
    auto* margin = root->add<tob::MarginContainer>();
    _shape.panel = margin;
    auto* col = margin->add<tob::VBoxContainer>();
    col->add_constant_override("separation", 12);
    col->alignment = tob::BoxAlign::Center;

    ui::put(col, ui::label("Tobbelin", 64, rgb("ffd54f"), 18));
    _shape.subtitle = ui::put(
        col, ui::label("물건으로 변신해서 숨고, 수색자는 찾아요! · 같은 와이파이", 22, {1, 1, 1, 0.85f}));

    auto* name_row = col->add<tob::HBoxContainer>();
    name_row->add_constant_override("separation", 10);
    auto* name_text = ui::put(name_row, ui::label("이름", 24));
    name_text->size_flags_v = tob::SIZE_SHRINK_CENTER;
    name_edit = name_row->add<tob::LineEdit>();
    name_edit->max_length = MAX_NAME_CHARS;
    // Filters characters while typing; _save_name still runs the whole text through clean_name.
    name_edit->accepts = name_char;
    name_edit->set_text(_profile.name);
    name_edit->custom_minimum_size = {300, 54};
    name_edit->placeholder_text = "이름을 입력하세요";
    name_edit->select_all_on_focus = true;

    ui::put(col, ui::label("캐릭터 선택", 24));
    auto* grid = col->add<tob::GridContainer>();
    grid->columns = 4;
    grid->add_constant_override("h_separation", 10);
    grid->add_constant_override("v_separation", 10);
    grid->size_flags_h = tob::SIZE_SHRINK_BEGIN;
    _shape.characters = grid;
    // Positions in char_btns are character indices, so the list must start empty before the loop
    // fills it.
    char_btns.clear();
    for (int i = 0; i < chars::count(); ++i) {
        auto* b = grid->add<tob::Button>(std::string(chars::get_char(i).name));
        b->set_font_size(22);
        b->focusable = false;
        // These are plain buttons, made without ui::button and its sound argument, so the handler
        // plays the click itself.
        b->pressed.connect(b->lifetime(), [this, i] {
            _sfx.play("click", -6.0);
            select_character(i);
        });
        char_btns.push_back(b);
    }

    auto* buttons = col->add<tob::GridContainer>();
    buttons->add_constant_override("h_separation", 16);
    buttons->add_constant_override("v_separation", 12);
    _shape.buttons = buttons;
    auto* host = ui::put(buttons, ui::button(_sfx, "방 만들기", {0.0f, 0.66f, 0.4f, 1.0f}, 30));
    // lan_games is read while the panel is built, so it has to be set before ready() runs. The
    // same holds for home_host below.
    host->visible = lan_games;
    host->pressed.connect(host->lifetime(), [this] { on_host(); });
    auto* join = ui::put(buttons, ui::button(_sfx, "방 참가하기", {0.12f, 0.45f, 0.9f, 1.0f}, 30));
    join->pressed.connect(join->lifetime(), [this] { open_join(); });
    join->visible = lan_games;
    join_home_btn = ui::put(buttons, ui::button(_sfx, "이 방에 참가하기", {0.12f, 0.45f, 0.9f, 1.0f}, 30));
    join_home_btn->custom_minimum_size = {300, 80};
    join_home_btn->visible = !home_host.empty();
    join_home_btn->pressed.connect(join_home_btn->lifetime(), [this] { join_home(); });
    settings_btn = ui::put(buttons, ui::button(_sfx, "설정", {0.3f, 0.3f, 0.34f, 1.0f}, 26));
    _shape.host = host;
    _shape.join = join;

    msg_label = ui::put(col, ui::label("", 22, {1.0f, 0.7f, 0.3f, 1.0f}));
    msg_label->autowrap = true;
    auto* tip = ui::put(
        col, ui::label("한 명이 '방 만들기' → 나머지는 '방 참가하기'를 누르세요", 18, {1, 1, 1, 0.6f}));
    tip->autowrap = true;
    tip->visible = lan_games;
}

// Across, the panel fills the left and the character stands on the right; upright, the character
// stands in the top part and the panel, its buttons narrower and stacked, fills the rest from the
// bottom up.
void Menu::_fit(glm::vec2 canvas) {
    const bool upright = tob::UiRoot::is_portrait(canvas);
    // Anchors are shares of the canvas in the order left, top, right, bottom. On an upright canvas
    // 1280 high the preview ends at 384.
    _preview_rect->anchor =
        upright ? glm::vec4(0.0f, 0.0f, 1.0f, PREVIEW_SHARE) : glm::vec4(0.56f, 0.0f, 1.0f, 1.0f);
    char_name_label->anchor =
        upright ? glm::vec4(0.0f, PREVIEW_SHARE, 1.0f, PREVIEW_SHARE) : glm::vec4(0.56f, 1.0f, 1.0f, 1.0f);
    // Both vertical anchors of the name are on one line, so the offsets alone set its height. In
    // the same upright example it spans 336 to 378, just inside the preview's lower edge.
    char_name_label->offset =
        upright ? glm::vec4(0.0f, -48.0f, 0.0f, -6.0f) : glm::vec4(0.0f, -90.0f, 0.0f, -40.0f);

    tob::MarginContainer* panel = _shape.panel;
    panel->anchor = upright ? glm::vec4(0.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(0.0f, 0.0f, 0.58f, 1.0f);
    // Upright, the top and bottom anchors are both at the canvas's lower edge, so the content
    // decides the height and the panel must grow upwards to stay in view.
    panel->grow_v = upright ? tob::Grow::Begin : tob::Grow::End;
    const float margin = upright ? ui::PORTRAIT_MARGIN : 36.0f;
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        panel->add_constant_override(side, margin);
    _shape.subtitle->autowrap = upright;

    _shape.characters->columns = 4;
    for (tob::Button* b : char_btns)
        b->custom_minimum_size = upright ? glm::vec2(92, 56) : glm::vec2(150, 62);
    // Upright the two big buttons share a row and settings goes under them.
    _shape.buttons->columns = upright ? 2 : 3;
    // A minimum width of 0 leaves the width to the button's content and the grid, where a fixed
    // 260 for two buttons side by side could be too wide for an upright canvas.
    const glm::vec2 big = upright ? glm::vec2(0, 64) : glm::vec2(260, 80);
    _shape.host->custom_minimum_size = big;
    _shape.join->custom_minimum_size = big;
    settings_btn->custom_minimum_size = upright ? glm::vec2(0, 64) : glm::vec2(110, 80);

    // The list is filled by _dialog, so a dialog built through it is fitted here without further
    // code.
    for (const ui::DialogWidth& d : _shape.dialogs) ui::fit_dialog(d, canvas);
    if (settings) settings->fit(canvas);
}

// Makes the frame that both dialogs share: a hidden, dimmed layer over the full canvas with a
// centred panel. The layer is handed back through the reference, for showing and hiding, and the
// returned column takes the content. The panel and its preferred width are also recorded in
// _shape.dialogs for _fit.
tob::VBoxContainer* Menu::_dialog(tob::Control* root, tob::ColorRect*& layer, float min_width,
                                  float spacing) {
    layer = root->add<tob::ColorRect>(glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    layer->set_anchors_preset(tob::Preset::FullRect);
    layer->mouse_filter = tob::MouseFilter::Stop;
    layer->pad_scope = true;
    layer->visible = false;
    auto* center = layer->add<tob::CenterContainer>();
    center->set_anchors_preset(tob::Preset::FullRect);
    auto* panel = center->add<tob::PanelContainer>();
    panel->custom_minimum_size = {min_width, 0.0f};
    auto* col = panel->add<tob::VBoxContainer>();
    col->add_constant_override("separation", spacing);
    _shape.dialogs.push_back({panel, min_width});
    return col;
}

// Only makes the button; the caller connects it, since closing the join dialog involves more than
// hiding a layer.
tob::Button* Menu::_back_button(tob::Control* parent) {
    auto* back = ui::put(parent, ui::button(_sfx, "뒤로", {0.3f, 0.3f, 0.34f, 1.0f}, 24));
    back->custom_minimum_size = {0, 58};
    return back;
}

void Menu::_build_join_dialog(tob::Control* root) {
    tob::VBoxContainer* col = _dialog(root, join_layer, 680, 12);
    ui::put(col, ui::label("방 찾기", 34));
    status_label = ui::put(col, ui::label("같은 와이파이에서 방을 찾는 중...", 20, {1, 1, 1, 0.75f}));
    auto* scroll = col->add<tob::ScrollContainer>();
    scroll->custom_minimum_size = {0, 210};
    // The contents of this box belong to _refresh_hosts, which discards and rebuilds them, so
    // nothing else should be kept in it.
    hosts_box = scroll->add<tob::VBoxContainer>();
    hosts_box->add_constant_override("separation", 8);
    ui::put(col, ui::label("직접 입력 (방장 화면의 '메뉴'에 나오는 주소)", 18, {1, 1, 1, 0.7f}));

    auto* row = col->add<tob::HBoxContainer>();
    row->add_constant_override("separation", 10);
    ip_edit = row->add<tob::LineEdit>();
    ip_edit->placeholder_text = "예: 192.168.0.10";
    ip_edit->custom_minimum_size = {0, 58};
    ip_edit->size_flags_h = tob::SIZE_EXPAND_FILL;
    ip_edit->keyboard_type = tob::KeyboardType::Decimal;
    // Submitting the text and pressing the button beside it take the same path, on_connect.
    ip_edit->text_submitted.connect(ip_edit->lifetime(), [this](const std::string&) { on_connect(); });
    auto* connect = ui::put(row, ui::button(_sfx, "접속", {0.12f, 0.45f, 0.9f, 1.0f}, 24));
    connect->custom_minimum_size = {120, 58};
    connect->pressed.connect(connect->lifetime(), [this] { on_connect(); });

    auto* back = _back_button(col);
    back->pressed.connect(back->lifetime(), [this] { close_join(); });
}

void Menu::_build_bot_dialog(tob::Control* root) {
    tob::VBoxContainer* col = _dialog(root, diff_layer, 620, 14);
    ui::put(col, ui::label("봇(컴퓨터 친구)을 몇 명 넣을까요?", 32));
    ui::put(col, ui::label("사람이 적을 때는 봇을 넣으면 더 재미있어요", 20, {1, 1, 1, 0.7f}));
    struct Choice {
        int bots;
        const char* text;
        glm::vec4 color;
    };
    const Choice choices[] = {
        {0, "봇 없이 (사람끼리만)", {0.35f, 0.38f, 0.45f, 1.0f}},
        {2, "봇 2명", {0.15f, 0.45f, 0.85f, 1.0f}},
        {4, "봇 4명 (추천)", {0.0f, 0.62f, 0.38f, 1.0f}},
        {6, "봇 6명", {0.85f, 0.5f, 0.1f, 1.0f}},
    };
    for (const Choice& c : choices) {
        auto* b = ui::put(col, ui::button(_sfx, c.text, c.color, 26));
        b->custom_minimum_size = {0, 70};
        // The handler runs long after the local array is gone, so it captures the number by value.
        int bots = c.bots;
        b->pressed.connect(b->lifetime(), [this, bots] { start_host(bots); });
    }
    auto* levels = col->add<tob::HBoxContainer>();
    levels->add_constant_override("separation", 8.0f);
    auto* level_label = ui::put(levels, ui::label("봇 실력", 22, {1, 1, 1, 0.8f}));
    level_label->vertical_alignment = tob::VAlign::Center;
    // The position in this list is later cast to BotLevel by _show_bot_level, so the order must
    // follow the enum's values.
    for (BotLevel l : {BotLevel::EASY, BotLevel::NORMAL, BotLevel::HARD}) {
        auto* b = ui::put(levels, ui::button(_sfx, bot_level_name(l), LEVEL_COLOUR, 24));
        b->custom_minimum_size.y = 58.0f;
        b->size_flags_h = tob::SIZE_EXPAND_FILL;
        // The level is saved at once, on its own, so it is kept even if the player goes back
        // without hosting.
        b->pressed.connect(b->lifetime(), [this, l] {
            _profile.bot_level = l;
            _profile.save_bot_level();
            _show_bot_level();
        });
        level_btns.push_back(b);
    }
    _show_bot_level();
    auto* back = _back_button(col);
    back->pressed.connect(back->lifetime(), [this] { diff_layer->visible = false; });
}

void Menu::_show_bot_level() {
    for (size_t k = 0; k < level_btns.size(); ++k)
        ui::show_choice(level_btns[k], BotLevel(k) == _profile.bot_level, LEVEL_COLOUR);
}

void Menu::set_message(const std::string& m) {
    msg_label->text = m;
}

// Undoes one step per call, and the order of the tests decides which: settings first, then the bot
// dialog, then the join dialog. Only when none of them is open does it quit. The join dialog goes
// through close_join so that discovery and a pending join end too.
void Menu::on_back() {
    if (settings && settings->is_open()) {
        settings->close();
    } else if (diff_layer->visible) {
        diff_layer->visible = false;
    } else if (join_layer->visible) {
        close_join();
    } else if (tree()) {
        tree()->quit();
    }
}

// Selects a character by any index, wrapping at both ends. The % operator keeps the sign of its
// left side, so n is added before the second one: with 8 characters, -1 gives 7 and 8 gives 0. The
// list must not be empty, as n is the divisor. All buttons are restyled because the previous
// choice has to lose its mark.
void Menu::select_character(int i) {
    int n = chars::count();
    _profile.character = ((i % n) + n) % n;
    for (int k = 0; k < int(char_btns.size()); ++k) {
        glm::vec4 c = chars::color(k);
        bool selected = k == _profile.character;
        glm::vec4 edge = selected ? ui::mark_on(c) : ui::darkened(c, 0.4f);
        int width = selected ? 5 : 3;
        tob::Button* b = char_btns[size_t(k)];
        b->add_style_override("normal", ui::box(c, 12, edge, width));
        b->add_style_override("hover", ui::box(ui::lightened(c, 0.1f), 12, edge, width));
        // The pressed look has the selected edge on every button, so the mark appears as soon as
        // the button goes down.
        b->add_style_override("pressed", ui::box(ui::darkened(c, 0.1f), 12, ui::mark_on(c), 5));
        for (const char* item : {"font_color", "font_hover_color", "font_pressed_color"})
            b->add_color_override(item, WHITE);
        b->add_constant_override("outline_size", 6);
        b->add_color_override("font_outline_color", {0, 0, 0, 1});
    }
    preview->setup(_profile.character);
    char_name_label->text = std::string(chars::get_char(_profile.character).name);
}

// Takes the name from the edit box and saves the player. When cleaning leaves nothing, a random
// name such as "플레이어427" is used, so the profile never keeps an empty one. Hosting and both ways
// of joining call this before they touch the network.
void Menu::_save_name() {
    _profile.name = clean_name(name_edit->text(), "");
    if (_profile.name.empty())
        _profile.name = format("플레이어%d", int(tob::global_rng().randi_range(100, 999)));
    _profile.save_player();
}

// No room is opened yet; that waits for the number of bots, which calls start_host.
void Menu::on_host() {
    _save_name();
    diff_layer->visible = true;
}

// host_game returns an empty string on success. An error ends up on the main panel, which is in
// view because the dialog was closed first. The round is set up only once the network game exists,
// and the change to the world comes after both.
void Menu::start_host(int bots) {
    diff_layer->visible = false;
    std::string err = _net.host_game();
    if (!err.empty()) {
        msg_label->text = err;
        return;
    }
    _host.host_begin(bots);
    if (holder) holder->go_world();
}

void Menu::open_join() {
    _save_name();
    join_layer->visible = true;
    // Set before _refresh_hosts, which replaces it with a count when rooms are already known. It
    // also clears the text left by an earlier attempt.
    status_label->text = "같은 와이파이에서 방을 찾는 중...";
    if (_finder) _finder->start_discovery();
    _refresh_hosts();
}

void Menu::close_join() {
    join_layer->visible = false;
    if (_finder) _finder->stop_discovery();
    // Leaving the dialog gives up a join still under way.
    if (_net.joining()) _net.leave();
}

// join() writes its progress to the dialog's status label, so the copy to the main panel has to
// come after it.
void Menu::join_home() {
    _save_name();
    join(home_host);
    // The join dialog, whose status this is, stays closed on a page.
    msg_label->text = status_label->text;
}

void Menu::on_connect() {
    // Spaces around the address are dropped, and an entry of nothing but spaces is ignored.
    std::string t = tob::trim_space(ip_edit->text());
    if (!t.empty()) join(t);
}

// Rebuilds the list from what the finder knows now. No finder counts as no rooms, and in that case
// a hint is shown and the status line stays as it was.
void Menu::_refresh_hosts() {
    for (const auto& child : hosts_box->children()) child->queue_free();
    std::vector<FoundHost> hosts = _finder ? _finder->found_hosts() : std::vector<FoundHost>{};
    if (hosts.empty()) {
        auto* none = ui::put(
            hosts_box, ui::label("아직 찾은 방이 없어요...\n방장이 '방 만들기'를 눌렀는지 확인하세요.", 20,
                                 {1, 1, 1, 0.55f}));
        none->autowrap = true;
        return;
    }
    status_label->text = format("방 %d개를 찾았어요! 눌러서 참가하세요.", int(hosts.size()));
    for (const FoundHost& h : hosts) {
        std::string text = format("%s 님의 방  (%d명)   %s", h.name.c_str(), h.count, h.address.c_str());
        auto* b = ui::put(hosts_box, ui::button(_sfx, text, {0.0f, 0.55f, 0.35f, 1.0f}, 24));
        b->custom_minimum_size = {0, 64};
        // The host list is local to this call, so the handler keeps its own copy of the address.
        std::string address = h.address;
        b->pressed.connect(b->lifetime(), [this, address] { join(address); });
    }
}

// The common end of all three ways to join: a listed room, a typed address and the home host.
void Menu::join(const std::string& address) {
    status_label->text = format("%s 에 접속 중...", address.c_str());
    // Joining ends discovery, so the list stops changing under the player's finger.
    if (_finder) _finder->stop_discovery();
    _net.join_game(address);
}

}  // namespace game
