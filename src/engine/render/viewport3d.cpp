/*
 * Keeps an offscreen view's size in an image, clamped to 1 to 4096 per side, and raises its
 * revision on each resize call.
 */
#include "engine/render/viewport3d.h"

#include <algorithm>

namespace tob {

Viewport3D::Viewport3D(glm::ivec2 size) : _texture(std::make_shared<Image>()) {
    set_size(size);
}

void Viewport3D::set_size(glm::ivec2 size) {
    _texture->width = std::clamp(size.x, 1, 4096);
    _texture->height = std::clamp(size.y, 1, 4096);
    ++_texture->revision;
}

}  // namespace tob
