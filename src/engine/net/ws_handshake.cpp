/*
 * Writes and checks both sides of the HTTP exchange that turns a connection into a WebSocket. The
 * client must keep the key it put in its request, because the server's answer is checked against a
 * hash of that same key.
 */
#include "engine/net/ws_handshake.h"

#include "engine/net/ws_frame.h"

namespace tob {

namespace {

constexpr size_t KEY_CHARS = 24;  // 16 bytes in base64

}  // namespace

std::string ws_upgrade_answer(const HttpHead& request, int& status) {
    status = 0;
    const std::string* key = request.field("Sec-WebSocket-Key");
    const std::string* version = request.field("Sec-WebSocket-Version");
    // A missing version is a malformed request and gets 400; only a version that is present but
    // different gets 426.
    if (request.start[0] != "GET" || request.start[2] != "HTTP/1.1" ||
        !request.field_has("Upgrade", "websocket") || !request.field_has("Connection", "Upgrade") || !key ||
        key->size() != KEY_CHARS || !version) {
        status = 400;
        return {};
    }
    if (*version != "13") {
        status = 426;
        return {};
    }
    // Programs other than browsers usually send no Origin and pass without this test. The
    // comparison is exact and includes the port: with a Host of game:8080, an Origin naming port
    // 9090 or using https gets 403.
    if (const std::string* origin = request.field("Origin")) {
        const std::string* host = request.field("Host");
        if (!host || *origin != "http://" + *host) {
            status = 403;
            return {};
        }
    }
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           ws_accept_key(*key) + "\r\n\r\n";
}

std::string ws_upgrade_request(std::string_view host, std::string_view path, std::string_view key) {
    std::string r = "GET ";
    r += path;
    r += " HTTP/1.1\r\nHost: ";
    r += host;
    r += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
    r += key;
    r += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    return r;
}

bool ws_upgrade_accepted(const HttpHead& response, std::string_view key) {
    const std::string* accept = response.field("Sec-WebSocket-Accept");
    return response.start[1] == "101" && response.field_has("Upgrade", "websocket") &&
           response.field_has("Connection", "Upgrade") && accept && *accept == ws_accept_key(key);
}

}  // namespace tob
