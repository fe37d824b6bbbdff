#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tob {

// The host and port a web page was loaded from, which is where it can connect back to.
struct PageOrigin {
    std::string host;
    uint16_t port = 0;
};

// Where the page running this program came from; none outside a browser.
std::optional<PageOrigin> page_origin();

// `host` as the page's location names it (an IPv6 address in brackets) and its port as text: the
// origin, or none when the port is not a number from 1 to 65535 or the host is empty.
std::optional<PageOrigin> parse_page_origin(const std::string& host, const std::string& port);

}  // namespace tob
