#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Command-line options, key -> text value.
using Args = std::map<std::string, std::string, std::less<>>;

// Reads "--key=value" and "--key" (value "1") from the user arguments in order; anything not
// starting with two dashes is ignored, and a later key replaces an earlier one.
Args parse_args(const std::vector<std::string>& user_args);

// The option as a number; absent, empty or not wholly a number gives `fallback`.
int arg_int(const Args& args, std::string_view key, int fallback);
double arg_real(const Args& args, std::string_view key, double fallback);
// The option's text, or `fallback` when absent.
std::string arg_text(const Args& args, std::string_view key, std::string_view fallback);

// The touch controls are forced only by the exact argument "--touchui", never by "--touchui=1".
bool forces_touch_ui(const std::vector<std::string>& user_args);

// Scale of the 3D view: on a mobile device whose window has more pixels than 1920 x 1080 it is
// lowered so the pixel count matches (never below 0.6); anywhere else it is 1.
float render_scale_for(bool mobile, int width, int height);

}  // namespace game
