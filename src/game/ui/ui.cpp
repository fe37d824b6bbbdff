/*
 * Builds the look of the menu and the HUD from two layers: a shared theme of named styles and
 * colours, and overrides that the factories put on single controls. Both layers get their
 * backgrounds from `box`, and a button's hover and pressed shades are derived from one base colour
 * with `lightened` and `darkened`. The factories return owning pointers for the caller to place in
 * a tree, while `fit_dialog` and `show_choice` change controls that already exist.
 */
#include "game/ui/ui.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/ui/ui_root.h"
#include "game/sound/sfx.h"

namespace game::ui {

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
// Nearly opaque: what lies under an open panel must not compete with what is on it.
constexpr glm::vec4 PANEL_BG{0.06f, 0.07f, 0.09f, 0.97f};

std::shared_ptr<tob::Theme> build_theme() {
    auto t = std::make_shared<tob::Theme>();
    t->font = tob::Font::system_default();
    t->default_font_size = 24;

    t->set_style("Button/normal", box({0.12f, 0.13f, 0.16f, 0.92f}, 14));
    t->set_style("Button/hover", box({0.22f, 0.24f, 0.29f, 0.95f}, 14));
    t->set_style("Button/pressed", box({0.06f, 0.06f, 0.08f, 0.95f}, 14));
    t->set_style("Button/disabled", box({0.3f, 0.3f, 0.3f, 0.6f}, 14));
    t->set_color("Button/font_color", WHITE);
    t->set_color("Button/font_hover_color", WHITE);
    t->set_color("Button/font_pressed_color", {0.9f, 0.9f, 0.9f, 1.0f});

    t->set_style("LineEdit/normal", box({1, 1, 1, 0.96f}, 10, {0, 0, 0, 0.25f}, 2, 10));
    t->set_style("LineEdit/focus", box({1, 1, 1, 1}, 10, {0.2f, 0.55f, 1.0f, 1.0f}, 3, 10));
    t->set_color("LineEdit/font_color", {0.08f, 0.08f, 0.1f, 1.0f});
    t->set_color("LineEdit/font_placeholder_color", {0.45f, 0.45f, 0.5f, 1.0f});
    t->set_color("LineEdit/caret_color", {0.1f, 0.1f, 0.1f, 1.0f});

    t->set_style("PanelContainer/panel", box(PANEL_BG, 18, glm::vec4(0.0f), 0, 18));
    t->set_style("Panel/panel", box(PANEL_BG, 18));

    t->set_color("Label/font_color", WHITE);
    t->set_color("Label/font_outline_color", BLACK);
    return t;
}
}  // namespace

// With a = 0.12 a channel of 0.12 becomes 0.12 + 0.88 * 0.12, about 0.23; a channel already at 1
// stays there, so inputs from 0 to 1 cannot overflow.
glm::vec4 lightened(glm::vec4 c, float a) {
    return {c.r + (1.0f - c.r) * a, c.g + (1.0f - c.g) * a, c.b + (1.0f - c.b) * a, c.a};
}

glm::vec4 darkened(glm::vec4 c, float a) {
    return {c.r * (1.0f - a), c.g * (1.0f - a), c.b * (1.0f - a), c.a};
}

const std::shared_ptr<tob::Theme>& theme() {
    static const std::shared_ptr<tob::Theme> _theme = build_theme();
    return _theme;
}

// The weights add up to 1, so the limit of 0.5 is half of full white. PICKED_COLOR comes to about
// 0.47 and so gets a white mark.
glm::vec4 mark_on(glm::vec4 fill) {
    const float luminance = 0.2126f * fill.r + 0.7152f * fill.g + 0.0722f * fill.b;
    return luminance > 0.5f ? glm::vec4(0.08f, 0.08f, 0.1f, 1.0f) : glm::vec4(1.0f);
}

tob::StyleBox box(glm::vec4 bg, int radius, glm::vec4 border, int bw, int pad) {
    tob::StyleBox sb;
    sb.bg = bg;
    sb.corner_radius = glm::vec4(float(radius));
    sb.border_color = border;
    sb.border = glm::vec4(float(bw));
    float p = float(pad);
    sb.content_margin = {p, 0.6f * p, p, 0.6f * p};
    sb.anti_aliased = true;
    return sb;
}

// Sets only the outline's thickness, with negative values taken as 0; the black itself comes from
// the theme's "Label/font_outline_color".
std::unique_ptr<tob::Label> label(const std::string& text, int size, glm::vec4 color, int outline) {
    auto l = std::make_unique<tob::Label>(text);
    l->set_font_size(size);
    l->add_color_override("font_color", color);
    l->add_constant_override("outline_size", float(outline > 0 ? outline : 0));
    return l;
}

// On a canvas 360 wide a dialog of width 500 gets 360 - 40 = 320. Wrapping is written both ways,
// so calling this again after the canvas turns sideways undoes it. `d.panel` must not be null.
void fit_dialog(const DialogWidth& d, glm::vec2 canvas) {
    d.panel->custom_minimum_size.x = std::min(d.width, canvas.x - 2.0f * PORTRAIT_MARGIN);
    const bool upright = tob::UiRoot::is_portrait(canvas);
    for (const auto& column : d.panel->children())
        for (const auto& child : column->children())
            if (auto* text = dynamic_cast<tob::Label*>(child.get())) text->autowrap = upright;
}

// Uses the same three style names as `button`, so it restyles a button made there and can be
// called again when the choice moves.
void show_choice(tob::Button* b, bool picked, glm::vec4 color) {
    const glm::vec4 c = picked ? PICKED_COLOR : color;
    const glm::vec4 edge = picked ? mark_on(c) : darkened(c, 0.35f);
    // Hovering or pressing keeps the picked look, only a little lighter or darker.
    b->add_style_override("normal", box(c, 14, edge, 3));
    b->add_style_override("hover", box(lightened(c, 0.12f), 14, edge, 3));
    b->add_style_override("pressed", box(darkened(c, 0.2f), 14, edge, 3));
}

std::unique_ptr<tob::Button> button(Sfx& sfx, const std::string& text, glm::vec4 color, int size) {
    auto b = std::make_unique<tob::Button>(text);
    b->set_font_size(size);
    glm::vec4 edge = darkened(color, 0.35f);
    b->add_style_override("normal", box(color, 14, edge, 3));
    b->add_style_override("hover", box(lightened(color, 0.12f), 14, edge, 3));
    b->add_style_override("pressed", box(darkened(color, 0.2f), 14, darkened(color, 0.45f), 3));
    b->focusable = false;
    b->pressed.connect(b->lifetime(), [&sfx] { sfx.play("click", -6.0); });
    return b;
}

}  // namespace game::ui
