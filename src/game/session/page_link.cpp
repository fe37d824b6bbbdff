/*
 * Builds the page's URL from one of the host's addresses, falling back to the first in the list
 * when none is private.
 */
#include "game/session/page_link.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

bool is_private(const std::string& ip) {
    unsigned a = 0, b = 0;
    if (std::sscanf(ip.c_str(), "%u.%u.", &a, &b) != 2) return false;
    return (a == 192 && b == 168) || a == 10 || (a == 172 && b >= 16 && b <= 31);
}

}  // namespace

std::string page_link(const std::vector<std::string>& ipv4s, uint16_t port) {
    if (ipv4s.empty()) return "";
    const auto chosen = std::find_if(ipv4s.begin(), ipv4s.end(), is_private);
    const std::string& ip = chosen != ipv4s.end() ? *chosen : ipv4s.front();
    return "http://" + ip + ":" + std::to_string(port) + "/";
}

}  // namespace game
