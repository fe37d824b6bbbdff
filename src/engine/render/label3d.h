#pragma once
#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"

namespace tob {

// Text in the 3D world that turns to face the camera. Its size on screen follows from the font size
// in pixels times `pixel_size` units per pixel.
class Label3D : public Node3D {
  public:
    std::string text;
    int font_size = 32;
    int outline_size = 0;
    float pixel_size = 0.01f;
    glm::vec4 modulate{1.0f};                            // text colour and alpha
    glm::vec4 outline_modulate{0.0f, 0.0f, 0.0f, 1.0f};  // its alpha is multiplied by modulate's
    bool no_depth_test = false;
    bool billboard = true;
    // The most a line of text may rise in the view, as an angle in radians: closer than where it
    // would rise more, the label shrinks, so a name beside the camera does not fill the screen.
    // 0: no limit.
    float max_view_angle = 0.0f;
    // The least a line may rise: farther than where it would rise less, the label grows, so that
    // it stays readable far off. 0: no limit.
    float min_view_angle = 0.0f;
    // Keeps off the frame's keep-out areas (the interface's banners) and off the other labels
    // that keep clear, nearer ones first: lifted above what is in the way, or left out.
    bool keep_clear = false;

    // World units per font pixel for a label `scale` times its own size seen from `distance`.
    float units_per_pixel(float scale, float distance) const {
        float units = pixel_size * scale;
        if (font_size <= 0) return units;
        if (min_view_angle > 0.0f)
            units = std::max(units, distance * min_view_angle / static_cast<float>(font_size));
        if (max_view_angle > 0.0f)
            units = std::min(units, distance * max_view_angle / static_cast<float>(font_size));
        return units;
    }
};

}  // namespace tob
