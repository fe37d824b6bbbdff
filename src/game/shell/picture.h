#pragma once
#include "game/profile/settings.h"

namespace game {

// What a picture quality sets in the renderer.
struct Picture {
    float render_scale = 1.0f;     // of the window's size, for the 3D view
    int shadow_resolution = 1024;  // texels per cascade side
};

// "보통" is the device's own scale (`tuned_scale`, below 1 only on large phone screens) with the
// shadow map the game always had; "낮음" draws fewer pixels and a coarser shadow map; "높음"
// draws every pixel, phones too, with a finer shadow map.
Picture picture_for(Quality q, float tuned_scale);

}  // namespace game
