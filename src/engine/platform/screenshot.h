#pragma once
#include <string>

namespace tob {

struct Image;

// Writes a picture as an RGBA PNG, making its folder if needed; false when it cannot be written.
bool save_png(const Image& img, const std::string& path);

// Reads the default framebuffer of the current GL context (w x h pixels) and writes it as a PNG,
// top row first, making its folder if needed. False when there is no GL context or the file cannot
// be written.
bool save_screenshot(const std::string& path, int w, int h);

}  // namespace tob
