#include "engine/platform/screenshot.h"

#include <epoxy/gl.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "engine/core/image.h"

// Kept private to this file so that another user of stb in the program cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tob {

namespace {
// A folder named for pictures that does not exist yet is made, as a user would expect.
void make_folder_of(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
}
}  // namespace

bool save_png(const Image& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0) return false;
    make_folder_of(path);
    return stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4) != 0;
}

bool save_screenshot(const std::string& path, int w, int h) {
    if (!SDL_GL_GetCurrentContext() || w <= 0 || h <= 0) return false;
    const size_t row = static_cast<size_t>(w) * 3;
    // Read as RGBA, the one format OpenGL ES (and so WebGL) always reads, then packed to RGB: the
    // window's alpha is no part of the picture.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
    // Errors left by earlier drawing must not be taken for ours.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLint read_fb = 0, pack = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_fb);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const bool read_ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_fb));
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    if (!read_ok) return false;
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i)
        std::memmove(pixels.data() + i * 3, pixels.data() + i * 4, 3);
    pixels.resize(row * static_cast<size_t>(h));
    // GL's rows start at the bottom; images start at the top.
    std::vector<unsigned char> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels.data() + row * static_cast<size_t>(y);
        unsigned char* b = pixels.data() + row * static_cast<size_t>(h - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    make_folder_of(path);
    return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), static_cast<int>(row)) != 0;
}

}  // namespace tob
