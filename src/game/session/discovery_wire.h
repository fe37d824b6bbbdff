#pragma once
#include <string>
#include <string_view>

namespace game {

// The datagrams of LAN discovery. A scanner sends the query; a host answers with its name and how
// many players it has: "ZQ!|name|count". Anyone on the network can send either, so what is read
// here is taken as it comes: fields may be missing, empty or anything at all.
inline constexpr std::string_view DISCOVERY_QUERY = "ZQ?";

// What a reply says, made safe to show.
struct DiscoveryReply {
    std::string name;  // cleaned like a registered name; "?" when the reply gives none
    int count = 1;     // 0 for what is no whole number, at most a full game; 1 when not given
    bool operator==(const DiscoveryReply&) const = default;
};

bool is_discovery_query(std::string_view datagram);
bool is_discovery_reply(std::string_view datagram);
// The reply a host named `host_name` with `players` players sends; bars are left out of the name.
std::string discovery_reply(std::string_view host_name, size_t players);
// What a datagram that is_discovery_reply() says; fields past the count are ignored.
DiscoveryReply read_discovery_reply(std::string_view datagram);

}  // namespace game
