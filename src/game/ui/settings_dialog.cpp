/*
 * Lays out one row per option and keeps the widgets and the option store in step. A press goes
 * through _change, which edits a copy of the options and hands it to the store; the store's
 * changed signal then runs _refresh, which rewrites texts, colours and disabled states from the
 * stored values. No press handler touches a widget's look itself, so the store stays the one
 * source of what is shown. The constructor must create all the widgets before its first _refresh,
 * which uses them without null checks.
 */
#include "game/ui/settings_dialog.h"

#include "engine/ui/ui_root.h"
#include "game/ui/ui.h"

namespace game {

namespace {
constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 STEP_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
constexpr glm::vec4 ON_COLOUR = ui::PICKED_COLOR;
constexpr glm::vec4 OFF_COLOUR{0.3f, 0.3f, 0.34f, 1.0f};
constexpr glm::vec4 CHOICE_COLOUR{0.25f, 0.27f, 0.32f, 1.0f};
constexpr glm::vec4 CLOSE_COLOUR{0.12f, 0.45f, 0.9f, 1.0f};
constexpr float PANEL_WIDTH = 640.0f;
constexpr float ROW_HEIGHT = 52.0f;
constexpr float CHOICE_WIDTH = 100.0f, UPRIGHT_CHOICE_WIDTH = 88.0f;
constexpr const char* QUALITY_NAMES[] = {"낮음", "보통", "높음"};

// A toggle in the colour of its state, hovered in a lighter shade of the same.
void paint(tob::Button* b, glm::vec4 c) {
    // Both styles are replaced together, since a hover style left over from the other state would
    // show the wrong colour under the pointer. The border is the same shade in both.
    b->add_style_override("normal", ui::box(c, 14, ui::darkened(c, 0.35f), 3));
    b->add_style_override("hover", ui::box(ui::lightened(c, 0.12f), 14, ui::darkened(c, 0.35f), 3));
}

std::string percent(int v) {
    return std::to_string(v) + "%";
}
}  // namespace

SettingsDialog::SettingsDialog(Sfx& sfx, OptionsStore& store, bool fullscreen_row)
    : tob::ColorRect(DIM), _sfx(sfx), _store(store) {
    name = "settings";
    set_anchors_preset(tob::Preset::FullRect);
    mouse_filter = tob::MouseFilter::Stop;
    pad_scope = true;
    visible = false;
    auto* centre = add<tob::CenterContainer>();
    centre->set_anchors_preset(tob::Preset::FullRect);
    auto* panel = centre->add<tob::PanelContainer>();
    panel->custom_minimum_size.x = PANEL_WIDTH;
    // Kept for fit, which resizes the panel when the canvas changes shape.
    _panel = panel;
    auto* column = panel->add<tob::VBoxContainer>();
    column->add_constant_override("separation", 12.0f);
    ui::put(column, ui::label("설정", 34))->horizontal_alignment = tob::HAlign::Center;

    // Rows appear in the order of these calls. _stepper stores its three widgets through the
    // references it is given, and the lambda receives -1 or 1 as dir, so a volume of 50 becomes 40
    // or 60.
    _stepper(_row(column, "전체 음량"), _p.volume_down, _p.volume, _p.volume_up,
             [](Options& o, int dir) { o.volume += dir * VOLUME_STEP; });
    _p.mute = _toggle(_row(column, "소리 끄기"), [](Options& o) -> bool& { return o.mute; });
    _stepper(_row(column, "카메라 감도"), _p.sensitivity_down, _p.sensitivity, _p.sensitivity_up,
             [](Options& o, int dir) { o.sensitivity += dir * SENSITIVITY_STEP; });
    _p.invert_y = _toggle(_row(column, "상하 반전"), [](Options& o) -> bool& { return o.invert_y; });
    tob::HBoxContainer* fullscreen = _row(column, "전체 화면");
    _p.fullscreen = _toggle(fullscreen, [](Options& o) -> bool& { return o.fullscreen; });
    // The row is hidden, not left out, so the button and its entry in _toggles still exist and
    // _refresh can treat it like the others.
    fullscreen->visible = fullscreen_row;

    tob::HBoxContainer* quality = _row(column, "화질");
    for (int q = 0; q < 3; ++q) {
        tob::Button* b = ui::put(quality, ui::button(_sfx, QUALITY_NAMES[q], CHOICE_COLOUR, 22));
        b->custom_minimum_size = {CHOICE_WIDTH, ROW_HEIGHT};
        // q is captured by value because the handler runs long after the loop has ended.
        b->pressed.connect(b->lifetime(),
                           [this, q] { _change([q](Options& o) { o.quality = Quality(q); }); });
        _p.quality[size_t(q)] = b;
    }
    _p.show_fps = _toggle(_row(column, "초당 프레임 표시"), [](Options& o) -> bool& { return o.show_fps; });

    _p.close = ui::put(column, ui::button(_sfx, "닫기", CLOSE_COLOUR, 24));
    _p.close->custom_minimum_size.y = 58.0f;
    _p.close->pressed.connect(_p.close->lifetime(), [this] { close(); });

    // Listening to the store also brings in changes that were made outside this dialog.
    _store.changed.connect(lifetime(), [this](const Options&) { _refresh(); });
    _refresh();
}

tob::HBoxContainer* SettingsDialog::_row(tob::VBoxContainer* column, const std::string& text) {
    auto* row = column->add<tob::HBoxContainer>();
    row->add_constant_override("separation", 8.0f);
    tob::Label* l = ui::put(row, ui::label(text, 24));
    // The label takes the spare width, which pushes the controls that follow it to the right edge
    // of the row.
    l->size_flags_h = tob::SIZE_EXPAND_FILL;
    l->vertical_alignment = tob::VAlign::Center;
    return row;
}

void SettingsDialog::_stepper(tob::HBoxContainer* row, tob::Button*& down, tob::Label*& value,
                              tob::Button*& up, std::function<void(Options&, int)> change) {
    down = ui::put(row, ui::button(_sfx, "-", STEP_COLOUR, 26));
    value = ui::put(row, ui::label("", 24));
    up = ui::put(row, ui::button(_sfx, "+", STEP_COLOUR, 26));
    value->custom_minimum_size.x = 90.0f;
    value->horizontal_alignment = tob::HAlign::Center;
    value->vertical_alignment = tob::VAlign::Center;
    // One loop wires both buttons. The init-capture dir = dir is needed because C++17 does not let
    // a lambda capture a structured binding directly. change is copied into each handler, since
    // the parameter is gone by the time a button is pressed.
    for (auto [b, dir] : {std::pair{down, -1}, std::pair{up, 1}}) {
        b->custom_minimum_size = {64.0f, ROW_HEIGHT};
        b->pressed.connect(b->lifetime(),
                           [this, change, dir = dir] { _change([&](Options& o) { change(o, dir); }); });
    }
}

tob::Button* SettingsDialog::_toggle(tob::HBoxContainer* row, std::function<bool&(Options&)> field) {
    // The text and colour here are placeholders until _refresh sets them from the option.
    tob::Button* b = ui::put(row, ui::button(_sfx, "", OFF_COLOUR, 22));
    b->custom_minimum_size = {150.0f, ROW_HEIGHT};
    // The handler copies field before the next statement moves it into _toggles. In the opposite
    // order the button would hold an empty function and throw when pressed.
    b->pressed.connect(b->lifetime(), [this, field] { _change([&](Options& o) { field(o) = !field(o); }); });
    _toggles.emplace_back(b, std::move(field));
    return b;
}

void SettingsDialog::_change(const std::function<void(Options&)>& edit) {
    // The edit works on a copy, so the store receives the finished options in one set and is never
    // seen half changed.
    Options o = _store.get();
    edit(o);
    _store.set(o);
}

void SettingsDialog::_refresh() {
    // A non-const copy is needed because the toggle accessors take Options& and return a reference
    // to the field; here they are only read.
    Options o = _store.get();
    _p.volume->text = percent(o.volume);
    _p.sensitivity->text = percent(o.sensitivity);
    // The steps are added without a limit in this class, so the buttons stop the player at the
    // ends of the range. The comparisons are inclusive and also cover a value already beyond a
    // limit.
    _p.volume_down->disabled = o.volume <= Options::VOLUME_MIN;
    _p.volume_up->disabled = o.volume >= Options::VOLUME_MAX;
    _p.sensitivity_down->disabled = o.sensitivity <= Options::SENSITIVITY_MIN;
    _p.sensitivity_up->disabled = o.sensitivity >= Options::SENSITIVITY_MAX;
    for (auto& [b, field] : _toggles) {
        const bool on = field(o);
        b->text = on ? "켜짐" : "꺼짐";
        paint(b, on ? ON_COLOUR : OFF_COLOUR);
    }
    // The index is cast straight to Quality, so the enumerators must run in the order of
    // QUALITY_NAMES, starting from 0.
    for (int q = 0; q < 3; ++q)
        ui::show_choice(_p.quality[size_t(q)], Quality(q) == o.quality, CHOICE_COLOUR);
}

void SettingsDialog::fit(glm::vec2 canvas) {
    ui::fit_dialog({_panel, PANEL_WIDTH}, canvas);
    // Upright, the three quality buttons take 264 units instead of 300, which leaves the label of
    // that row more room beside them.
    const float quality_width = tob::UiRoot::is_portrait(canvas) ? UPRIGHT_CHOICE_WIDTH : CHOICE_WIDTH;
    for (tob::Button* b : _p.quality) b->custom_minimum_size.x = quality_width;
}

void SettingsDialog::open() {
    // Refreshed before it is shown, so the first visible frame already has the current values.
    _refresh();
    visible = true;
}

void SettingsDialog::close() {
    visible = false;
}

}  // namespace game
