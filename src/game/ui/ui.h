#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"

namespace game {
class Sfx;
}

// The game's 2D look: one shared theme that each screen hangs on its root control, and the
// factories every panel, text and button of the menu and the HUD are made with.
//
// Kit buttons click when pressed. The sound service is not global, so `button` takes the Sfx to
// play through; the button keeps a reference to it, and Sfx outlives every screen.
namespace game::ui {

// Each of red, green and blue moves the fraction a of the way to 1; alpha is kept.
glm::vec4 lightened(glm::vec4 c, float a);
// Red, green and blue times (1 - a); alpha is kept.
glm::vec4 darkened(glm::vec4 c, float a);

// Built on the first call; every call returns the same object.
const std::shared_ptr<tob::Theme>& theme();

// A new rounded, anti-aliased style box: inner margins `pad` left and right, 0.6 x `pad` top and
// bottom.
tob::StyleBox box(glm::vec4 bg, int radius = 12, glm::vec4 border = glm::vec4(0.0f), int bw = 0,
                  int pad = 12);

// A text at its own font size and colour; with `outline` > 0 it gets a black outline that thick.
std::unique_ptr<tob::Label> label(const std::string& text, int size = 24, glm::vec4 color = glm::vec4(1.0f),
                                  int outline = 0);

inline constexpr glm::vec4 BUTTON_COLOR{0.12f, 0.13f, 0.16f, 0.92f};

// Text colours the round's screens share: a hider's, a seeker's, good news and points.
inline constexpr glm::vec4 HIDER_TEXT{0.6f, 0.85f, 1.0f, 1.0f};
inline constexpr glm::vec4 SEEKER_TEXT{1.0f, 0.6f, 0.5f, 1.0f};
inline constexpr glm::vec4 GOOD_NEWS{1.0f, 0.9f, 0.3f, 1.0f};
inline constexpr glm::vec4 POINTS_TEXT{1.0f, 0.85f, 0.3f, 1.0f};

// The colour of a selection mark drawn on `fill`: white on dark and middle colours, near black on
// light ones, so that it shows on every colour.
glm::vec4 mark_on(glm::vec4 fill);

// A push button whose normal, hovered and pressed backgrounds are made from `color`; every press
// plays "click" at -6 dB through `sfx` before anything the caller connects.
std::unique_ptr<tob::Button> button(Sfx& sfx, const std::string& text, glm::vec4 color = BUTTON_COLOR,
                                    int size = 26);

// One of a row of choices: the picked one green with a white edge, the others `color`; hovered or
// pressed, each keeps its look.
inline constexpr glm::vec4 PICKED_COLOR{0.0f, 0.62f, 0.38f, 1.0f};
void show_choice(tob::Button* b, bool picked, glm::vec4 color);

// Upright canvases keep this much room between their edges and what they show.
inline constexpr float PORTRAIT_MARGIN = 20.0f;

// A dialog's panel and the width it takes on a canvas wide enough for it.
struct DialogWidth {
    tob::Control* panel = nullptr;
    float width = 0.0f;
};
// Narrows the panel to the canvas, less a margin each side, where the canvas is narrower than the
// panel wants; on an upright canvas the texts straight in the panel's column wrap, as they may be
// wider than the narrowed panel.
void fit_dialog(const DialogWidth& d, glm::vec2 canvas);

// Adds a control made by a factory to `parent` and hands it back as what it is.
template <typename T>
T* put(tob::Node* parent, std::unique_ptr<T> child) {
    T* raw = child.get();
    parent->add_child(std::move(child));
    return raw;
}

}  // namespace game::ui
