#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Where a desktop host serves its page and lets browsers in.
inline constexpr uint16_t PAGE_PORT = 24692;

// Where a browser on the local network opens the host's page: "http://ADDRESS:PORT/" for one of
// the host's IPv4 addresses, one on a private network (192.168/16, 10/8, 172.16/12) before any
// other, since that is where phones in the room are; empty when there is no address.
std::string page_link(const std::vector<std::string>& ipv4s, uint16_t port);

}  // namespace game
