/*
 * Splits "--key=value" words into a map, which the arg_ functions then read, each with a fallback
 * for a missing key. It also picks the touch interface and the render scale.
 */
#include "game/shell/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

namespace {

template <typename T>
T parse_number(const Args& args, std::string_view key, T fallback) {
    auto it = args.find(key);
    if (it == args.end()) return fallback;
    const std::string& s = it->second;
    T value{};
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole text must be a number that fits: "12x", "+5", an empty value and an overflow all
    // give the fallback.
    if (ec != std::errc() || ptr != end || s.empty()) return fallback;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return fallback;
    }
    return value;
}

}  // namespace

Args parse_args(const std::vector<std::string>& user_args) {
    Args args;
    for (const std::string& arg : user_args) {
        if (!arg.starts_with("--")) continue;
        // Only the first "=" after the dashes splits: "--a=b=c" gives key "a" and value "b=c". A
        // bare "--act" gets "1", and a repeated key keeps its last value.
        const size_t eq = arg.find('=', 2);
        std::string key = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        std::string value = eq == std::string::npos ? std::string("1") : arg.substr(eq + 1);
        args.insert_or_assign(std::move(key), std::move(value));
    }
    return args;
}

int arg_int(const Args& args, std::string_view key, int fallback) {
    return parse_number(args, key, fallback);
}

double arg_real(const Args& args, std::string_view key, double fallback) {
    return parse_number(args, key, fallback);
}

std::string arg_text(const Args& args, std::string_view key, std::string_view fallback) {
    auto it = args.find(key);
    return it == args.end() ? std::string(fallback) : it->second;
}

bool forces_touch_ui(const std::vector<std::string>& user_args) {
    return std::find(user_args.begin(), user_args.end(), "--touchui") != user_args.end();
}

float render_scale_for(bool mobile, int width, int height) {
    if (!mobile) return 1.0f;
    // Multiplied as doubles so that large sizes cannot overflow an int; at least 1, so the
    // division below holds.
    const double pixels = std::max(static_cast<double>(width) * static_cast<double>(height), 1.0);
    // Pixels grow with the square of the scale, hence the root: 2560 by 1440 gives 0.75, while
    // 3840 by 2160 gives 0.5 and is raised to 0.6.
    const double s = std::sqrt((1920.0 * 1080.0) / pixels);
    if (s >= 1.0) return 1.0f;
    return static_cast<float>(std::clamp(s, 0.6, 1.0));
}

}  // namespace game
