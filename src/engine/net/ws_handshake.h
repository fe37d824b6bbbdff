#pragma once
#include <string>
#include <string_view>

#include "engine/net/http_head.h"

namespace tob {

// The server's side of the opening handshake: on success the 101 answer and `status` 0, otherwise
// `status` is the HTTP status to refuse with. A request that names an Origin must come from a page
// served by this same host (its Origin matches its Host), so that no other site a player has open
// can join a game on their behalf.
std::string ws_upgrade_answer(const HttpHead& request, int& status);

// The client's side: the upgrade request for `path` on `host` ("address:port") with `key`, 16
// random bytes in base64; and whether the server's answer accepts it.
std::string ws_upgrade_request(std::string_view host, std::string_view path, std::string_view key);
bool ws_upgrade_accepted(const HttpHead& response, std::string_view key);

}  // namespace tob
