#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "engine/core/image.h"

namespace tob {

// An offscreen picture with depth: drawn into (multisampled when asked), then resolved into a
// texture that can be sampled, stretched or read back.
class RenderTarget {
  public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // (Re)creates the buffers when the size or sample count changed. False if the driver refused.
    bool ensure(glm::ivec2 size, int samples);
    GLuint draw_fbo() const { return _samples > 1 ? _msaa_fbo : _fbo; }
    // Copies the multisampled picture into the texture; nothing to do without multisampling.
    void resolve();
    GLuint texture() const { return _color; }
    GLuint resolved_fbo() const { return _fbo; }
    glm::ivec2 size() const { return _size; }

  private:
    void _release();
    glm::ivec2 _size{0};
    int _samples = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
    GLuint _msaa_fbo = 0, _msaa_color = 0, _msaa_depth = 0;
};

// The shadow atlas: a depth texture sampled with comparison.
class ShadowAtlas {
  public:
    ShadowAtlas() = default;
    ShadowAtlas(const ShadowAtlas&) = delete;
    ShadowAtlas& operator=(const ShadowAtlas&) = delete;
    ~ShadowAtlas();
    bool ensure(glm::ivec2 size);
    GLuint fbo() const { return _fbo; }
    GLuint texture() const { return _depth; }
    glm::ivec2 size() const { return _size; }

  private:
    glm::ivec2 _size{0};
    GLuint _fbo = 0, _depth = 0;
};

// Reads the colour of `fbo` (0: the window) into an image, top row first.
Image read_pixels(GLuint fbo, glm::ivec2 size);

}  // namespace tob
