#include "engine/core/qr_image.h"

#include <string>

// A page shows no address of its own, and its toolchain has no libqrencode.
#ifndef __EMSCRIPTEN__
#include <qrencode.h>
#endif

namespace tob {

#ifdef __EMSCRIPTEN__

Image qr_image(std::string_view, int) {
    return {};
}

#else

namespace {

constexpr int QUIET_MODULES = 4;

}  // namespace

Image qr_image(std::string_view text, int module_px) {
    const std::string s(text);
    if (module_px <= 0 || s.find('\0') != std::string::npos) return {};
    // Medium error correction: a code on a screen is seldom damaged, and a smaller one reads from
    // further away.
    QRcode* code = QRcode_encodeString8bit(s.c_str(), 0, QR_ECLEVEL_M);
    if (!code) return {};
    const int side = (code->width + 2 * QUIET_MODULES) * module_px;
    Image img(side, side, glm::vec4(1.0f));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                img.fill_rect((x + QUIET_MODULES) * module_px, (y + QUIET_MODULES) * module_px, module_px,
                              module_px, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    QRcode_free(code);
    return img;
}

#endif

}  // namespace tob
