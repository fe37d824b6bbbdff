#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "engine/core/node.h"

namespace tob {

// A 3D view embedded in the interface (the menu's character preview). Its subtree is a world of its
// own: it is lit by its own environment and light and seen through its own camera, and the main
// world does not draw it. The renderer draws it into an offscreen target each frame; the interface
// shows that picture by drawing `texture()` like any image (Canvas::image).
class Viewport3D : public Node {
  public:
    explicit Viewport3D(glm::ivec2 size = {256, 256});

    // In pixels of the target; the picture is stretched to wherever the interface draws it.
    void set_size(glm::ivec2 size);
    glm::ivec2 size() const { return {_texture->width, _texture->height}; }
    bool transparent_background = true;
    int msaa_samples = 4;  // where the GPU is hardware

    // A stand-in image without pixels whose identity names this view's picture to the renderer.
    std::shared_ptr<const Image> texture() const { return _texture; }

  private:
    std::shared_ptr<Image> _texture;
};

}  // namespace tob
