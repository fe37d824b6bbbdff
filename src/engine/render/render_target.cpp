/*
 * Owns the GL objects behind offscreen drawing: a colour target with depth and optional
 * multisampling, a depth texture for shadows, and a helper that reads a framebuffer back into an
 * image. A caller runs ensure first, draws into draw_fbo, then calls resolve so that the texture
 * and resolved_fbo hold the finished picture. Both ensure methods keep their objects while the
 * request is unchanged and otherwise delete and rebuild them. Everything here needs a current GL
 * context, the destructors included.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <cstring>

namespace tob {

RenderTarget::~RenderTarget() {
    _release();
}

// Zeroing the handles, size and sample count lets ensure call this before a rebuild and again
// after a failed one without deleting a name twice, and makes the next ensure start afresh.
void RenderTarget::_release() {
    const GLuint fbos[] = {_fbo, _msaa_fbo};
    const GLuint rbs[] = {_depth, _msaa_color, _msaa_depth};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    if (_color) glDeleteTextures(1, &_color);
    _fbo = _color = _depth = _msaa_fbo = _msaa_color = _msaa_depth = 0;
    _size = glm::ivec2(0);
    _samples = 0;
}

bool RenderTarget::ensure(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1));
    GLint max_samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // The clamped count is what gets stored, so asking for 8 samples where the driver allows 4
    // keeps matching on the next call instead of rebuilding every time.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(max_samples)));
    if (_fbo && size == _size && samples == _samples) return true;
    _release();
    _size = size;
    _samples = samples;

    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so the filter must be one that needs no mipmaps or the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // Multisampled drawing goes to a second framebuffer of the same size. With one sample
    // _msaa_fbo stays 0 and draw_fbo hands out _fbo itself.
    if (ok && samples > 1) {
        glGenRenderbuffers(1, &_msaa_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa_color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &_msaa_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa_depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &_msaa_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa_color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msaa_depth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The window's framebuffer is left bound, so the caller has to bind draw_fbo before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) _release();
    return ok;
}

void RenderTarget::resolve() {
    if (_samples <= 1 || !_msaa_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // A multisample resolve needs equal rectangles on both sides. Only colour is copied, so the
    // depth of _fbo does not receive the drawn depth.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowAtlas::~ShadowAtlas() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteTextures(1, &_depth);
}

bool ShadowAtlas::ensure(glm::ivec2 size) {
    if (_fbo && size == _size) return true;
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depth) glDeleteTextures(1, &_depth);
    _size = size;
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    // Sixteen bits: each cascade's depth range is fitted to its casters, which that resolves finely
    // enough, and the atlases take half the memory of 24-bit ones (stored in 32 bits).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the outcome of testing a reference depth against the
    // stored one, not the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

Image read_pixels(GLuint fbo, glm::ivec2 size) {
    Image img(size.x, size.y);
    if (size.x <= 0 || size.y <= 0) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(img.pixels.size());
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, image
    // row 0 comes from raw row 2.
    for (int y = 0; y < size.y; ++y) std::memcpy(&img.pixels[row * y], &raw[row * (size.y - 1 - y)], row);
    ++img.revision;
    return img;
}

}  // namespace tob
