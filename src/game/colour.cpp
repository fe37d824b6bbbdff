/*
 * Converts colours between hexadecimal text and float channels in 0..1, and blends them toward
 * white or black without clamping.
 */
#include "game/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::colours {

namespace {

int digit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Clamping first keeps out-of-range channels within two hex digits, as hex_text's small buffer
// needs; 0.5 gives 127.5, which rounds to 128.
int channel_byte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

glm::vec3 hex(std::string_view digits) {
    const glm::vec3 magenta(1.0f, 0.0f, 1.0f);
    if (digits.size() != 6) return magenta;
    glm::vec3 c;
    for (int k = 0; k < 3; ++k) {
        const int hi = digit(digits[2 * k]), lo = digit(digits[2 * k + 1]);
        // -1 from digit marks a bad character; "80" gives 8 * 16 + 0 = 128, about 0.502.
        if (hi < 0 || lo < 0) return magenta;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

std::string hex_text(glm::vec3 c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", channel_byte(c.r), channel_byte(c.g), channel_byte(c.b));
    return text;
}

// With f = 0.5, a channel of 0.2 becomes 0.6; f above 1 overshoots white.
glm::vec3 lighten(glm::vec3 c, float f) {
    return c + (glm::vec3(1.0f) - c) * f;
}

glm::vec3 darken(glm::vec3 c, float f) {
    return c * (1.0f - f);
}

}  // namespace game::colours
