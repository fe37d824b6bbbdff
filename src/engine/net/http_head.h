#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tob {

// How much of a message head we read before giving up on its sender.
struct HttpLimits {
    size_t max_line = 2048;
    size_t max_target = 1024;
    size_t max_head = 8192;
    size_t max_fields = 48;
};

struct HttpHead {
    // The start line's three parts: method, target, version for a request; version, status, reason
    // for a response.
    std::string start[3];
    std::vector<std::pair<std::string, std::string>> fields;

    // The value of the first field of this name (names compare without case), or null.
    const std::string* field(std::string_view name) const;
    // Whether a comma-separated field holds `token` among its items, without case.
    bool field_has(std::string_view name, std::string_view token) const;
};

struct HttpParse {
    enum class State : uint8_t { INCOMPLETE, COMPLETE, FAILED };
    State state = State::INCOMPLETE;
    // On FAILED, the status to answer with (400, 414, 431, 501, 505).
    int status = 0;
    // On COMPLETE, the bytes the head took, blank line included.
    size_t consumed = 0;
    HttpHead head;
};

// Reads a request head from the start of `bytes`. Lines end in CRLF or a bare LF. A request is
// refused when a line, the target or the whole head is too long, a field is malformed or folded,
// the version is not HTTP/1.x, or it announces a body (nothing we serve takes one).
HttpParse parse_http_request(std::span<const uint8_t> bytes, const HttpLimits& limits = {});
// Reads a response head: the status line and fields, with the same limits.
HttpParse parse_http_response(std::span<const uint8_t> bytes, const HttpLimits& limits = {});

}  // namespace tob
