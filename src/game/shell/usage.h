#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What `--help` prints and the manual page says: the same table of options and controls.
std::string usage_text();
// The manual page (section 6, roff) of this version.
std::string manual_page(std::string_view version);

// What the program prints instead of starting when the user arguments ask only for words: the
// usage for --help, "tobbelin VERSION" for --version; nothing otherwise.
std::optional<std::string> answer_without_starting(const std::vector<std::string>& user_args,
                                                   std::string_view version);

}  // namespace game
