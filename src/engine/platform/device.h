#pragma once
#include <string>
#include <vector>

namespace tob {

// A phone or tablet: touch controls, a back button, a lower 3D render scale on large screens.
bool is_mobile();
// Running in a web page.
bool is_browser();
// At least one touch device is attached (needs the platform's video layer up).
bool has_touchscreen();
// The program's own arguments: everything after the program name.
std::vector<std::string> user_args(int argc, const char* const* argv);

}  // namespace tob
