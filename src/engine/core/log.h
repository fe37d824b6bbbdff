#pragma once
#include <string_view>

namespace tob {

// One line on standard error, behind the running program's own name, for what a player or a
// tester should know (no window, no font) but that does not stop the program.
void warn(std::string_view message);

}  // namespace tob
