#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/menu.h"

namespace game {

// `s` between double quotes, with quotes, backslashes and control characters escaped as JSON does,
// so whatever a peer named itself stays inside its quotes and on its report line.
std::string json_quoted(std::string_view s);

// The found hosts as one line: {"address": {"name": "...", "count": n}, ...}.
std::string hosts_table(const std::vector<FoundHost>& hosts);

}  // namespace game
