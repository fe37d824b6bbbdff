/*
 * Paints face pictures pixel by pixel onto a transparent square, choosing the drawing by the name
 * of the face. Eyes and mouth are shared helpers, and later rectangles go over earlier ones, so
 * the drawing order matters.
 */
#include <cmath>

#include "game/pawns/avatar.h"

namespace game {

namespace {

constexpr int FACE_SIZE = 64;
constexpr glm::vec4 INK{0.07f, 0.07f, 0.07f, 1.0f};
constexpr glm::vec4 BLUSH{1.0f, 0.45f, 0.55f, 0.9f};
constexpr glm::vec4 ROBOT_EYE{0.3f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 NINJA_SKIN{0.93f, 0.76f, 0.6f, 1.0f};

void standard_eyes(tob::Image& img) {
    img.fill_rect(20, 15, 6, 13, INK);
    img.fill_rect(38, 15, 6, 13, INK);
}

// A U-shaped mouth: its ends at row `base`, its middle `depth` rows lower.
void smile(tob::Image& img, int x0 = 17, int x1 = 47, double base = 36.0, double depth = 8.0) {
    const double mid = (x0 + x1) / 2.0, half = (x1 - x0) / 2.0;
    for (int x = x0; x < x1; ++x) {
        // u runs from -1 at the left end through 0 in the middle, giving a parabola. With the
        // defaults, x = 17 starts at row 36 and x = 32 at row 44.
        const double u = (x - mid) / half;
        img.fill_rect(x, static_cast<int>(std::floor(base + depth * (1.0 - u * u))), 1, 3, INK);
    }
}

}  // namespace

tob::Image Avatar::face_image(std::string_view kind) {
    tob::Image img(FACE_SIZE, FACE_SIZE, glm::vec4(0.0f));
    if (kind == "smile") {
        standard_eyes(img);
        smile(img);
    } else if (kind == "cute") {
        standard_eyes(img);
        smile(img);
        img.fill_rect(9, 34, 9, 4, BLUSH);
        img.fill_rect(46, 34, 9, 4, BLUSH);
    } else if (kind == "robot") {
        img.fill_rect(14, 16, 12, 12, ROBOT_EYE);
        img.fill_rect(38, 16, 12, 12, ROBOT_EYE);
        // Five bars start at x = 19, 25, 31, 37 and 43, within the line from 18 to 46.
        for (int i = 0; i < 5; ++i) img.fill_rect(19 + 6 * i, 40, 3, 8, INK);
        img.fill_rect(18, 39, 29, 2, INK);
    } else if (kind == "ninja") {
        // The skin band comes first, or it would cover the eyes.
        img.fill_rect(6, 15, 52, 16, NINJA_SKIN);
        img.fill_rect(19, 19, 7, 8, INK);
        img.fill_rect(38, 19, 7, 8, INK);
    } else if (kind == "pirate") {
        img.fill_rect(16, 14, 14, 15, INK);
        // The strap slopes down from row 12 at x = 4 to row 18 at x = 59.
        for (int x = 4; x <= 59; ++x)
            img.fill_rect(x, 12 + static_cast<int>(std::floor((x - 4) * 0.12)), 1, 2, INK);
        img.fill_rect(39, 16, 6, 12, INK);
        smile(img);
    }
    return img;
}

}  // namespace game
