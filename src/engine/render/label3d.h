#pragma once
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
};

}  // namespace tob
