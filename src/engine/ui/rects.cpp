/*
 * Computes gradient pictures on the CPU, pixel by pixel, and draws a panel's style box when the
 * lookup finds one.
 */
#include "engine/ui/rects.h"

#include <algorithm>

namespace tob {

std::shared_ptr<Image> linear_gradient_image(glm::ivec2 size, glm::vec4 from, glm::vec4 to, glm::vec2 start,
                                             glm::vec2 end) {
    size = glm::max(size, glm::ivec2(1));
    auto img = std::make_shared<Image>(size.x, size.y);
    glm::vec2 axis = end - start;
    float len2 = glm::dot(axis, axis);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Samples at pixel centres: a width of 2 gives x 0.25 and 0.75.
            glm::vec2 p = (glm::vec2(x, y) + 0.5f) / glm::vec2(size);
            // Coinciding `start` and `end` leave no axis to divide by, so the whole picture
            // becomes `from`.
            float t = len2 > 0.0f ? std::clamp(glm::dot(p - start, axis) / len2, 0.0f, 1.0f) : 0.0f;
            img->set_pixel(x, y, glm::mix(from, to, t));
        }
    return img;
}

void Panel::_draw(Canvas& canvas) {
    if (const StyleBox* sb = get_style("panel")) canvas.style_box(global_rect(), _modulated(*sb));
}

}  // namespace tob
