#include "game/session/discovery_wire.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "game/session/names.h"
#include "game/session/net_calls.h"

namespace game {

namespace {

constexpr std::string_view REPLY_TAG = "ZQ!|";

std::vector<std::string_view> split_bars(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// A player count that is no whole number counts as nobody; no game holds more than a full one.
int parse_count(std::string_view field) {
    int n = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, n);
    return ec == std::errc() && ptr == end && n >= 0 ? std::min(n, MAX_CLIENTS + 1) : 0;
}

// An empty or blank field says nothing: it counts as missing.
bool given(const std::vector<std::string_view>& fields, size_t i) {
    return i < fields.size() && fields[i].find_first_not_of(" \t\n\v\f\r") != std::string_view::npos;
}

}  // namespace

bool is_discovery_query(std::string_view datagram) {
    return datagram == DISCOVERY_QUERY;
}

bool is_discovery_reply(std::string_view datagram) {
    return datagram.starts_with(REPLY_TAG);
}

std::string discovery_reply(std::string_view host_name, size_t players) {
    // A bar in the name would end its field early and be read as the count; a scanner drops bars
    // from names anyway.
    std::string name(host_name);
    std::erase(name, '|');
    return std::string(REPLY_TAG) + name + "|" + std::to_string(players);
}

DiscoveryReply read_discovery_reply(std::string_view datagram) {
    const std::vector<std::string_view> fields = split_bars(datagram);
    DiscoveryReply reply;
    // The name came from the network: it gets the same cleaning as a registered one.
    reply.name = given(fields, 1) ? clean_name(fields[1]) : "?";
    reply.count = given(fields, 2) ? parse_count(fields[2]) : 1;
    return reply;
}

}  // namespace game
