#pragma once
#include <string_view>

#include "engine/core/image.h"

namespace tob {

// `text` as a QR code a phone's camera reads: black modules of `module_px` pixels on white, inside
// the quiet zone of four modules that readers need. An empty image when the text does not fit in
// a QR code (or, inside a browser, where there is no encoder).
Image qr_image(std::string_view text, int module_px);

}  // namespace tob
