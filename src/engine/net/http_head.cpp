/*
 * Parses the head of an HTTP/1.x request or response out of a byte buffer and answers lookups on
 * the fields it found. Both public parsers run the same loop, which splits off the start line,
 * then collects fields until a blank line; a kind flag selects the rules and the error status. No
 * progress is kept between calls, so after INCOMPLETE the caller must pass the same bytes again
 * from the beginning, with more appended.
 */
#include "engine/net/http_head.h"

#include <algorithm>
#include <cctype>

namespace tob {

namespace {

// The size test must come first: std::equal reads as many characters of b as a holds.
bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool token_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), token_char);
}

// Field values may hold visible ASCII, spaces, tabs and bytes above 0x7F; no other control bytes.
bool is_field_value(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
        // below 0x20.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7F;
    });
}

// Starts from a fresh result, so fields read before the error are dropped and consumed stays 0.
HttpParse failed(int status) {
    HttpParse p;
    p.state = HttpParse::State::FAILED;
    p.status = status;
    return p;
}

enum class Kind : uint8_t { REQUEST, RESPONSE };

// Splits the start line; the response's reason phrase may hold spaces.
bool split_start(std::string_view line, Kind kind, std::string (&out)[3]) {
    const size_t a = line.find(' ');
    if (a == std::string_view::npos) return false;
    const size_t b = line.find(' ', a + 1);
    if (b == std::string_view::npos) return false;
    out[0] = line.substr(0, a);
    out[1] = line.substr(a + 1, b - a - 1);
    out[2] = line.substr(b + 1);
    if (out[0].empty() || out[1].empty()) return false;
    // "HTTP/1.1 404 Not Found" gives "Not Found" as its third part, and a response may leave that
    // part empty after the second space. A request with a third space fails here.
    return kind == Kind::RESPONSE || (!out[2].empty() && out[2].find(' ') == std::string::npos);
}

int check_version(std::string_view v) {
    if (v.size() != 8 || v.substr(0, 5) != "HTTP/" || !std::isdigit(static_cast<unsigned char>(v[5])) ||
        v[6] != '.' || !std::isdigit(static_cast<unsigned char>(v[7])))
        return 400;
    return v[5] == '1' ? 0 : 505;
}

HttpParse parse_head(std::span<const uint8_t> bytes, const HttpLimits& limits, Kind kind) {
    // The view reaches one byte past max_head, enough to tell a head that is too long from one
    // that just fits, however large the buffer is.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), limits.max_head + 1));
    // Too long a start line counts as too long a target for a request.
    const int line_status = kind == Kind::REQUEST ? 414 : 400;
    HttpParse p;
    size_t at = 0;
    bool first = true;
    for (;;) {
        const size_t end = text.find('\n', at);
        const size_t line_len = (end == std::string_view::npos ? text.size() : end) - at;
        // Tested before the newline is known to exist, so an endless line fails as soon as it
        // passes the limit. The length still counts a trailing CR.
        if (line_len > limits.max_line) return failed(first ? line_status : 431);
        if (end == std::string_view::npos) {
            if (text.size() > limits.max_head) return failed(431);
            return p;  // incomplete
        }
        // With max_head at 8192, a newline at index 8191 is the last one accepted.
        if (end + 1 > limits.max_head) return failed(431);
        std::string_view line = text.substr(at, line_len);
        // Takes off one CR only; another one anywhere in the line is refused below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return failed(400);
        if (first) {
            if (!split_start(line, kind, p.head.start)) return failed(400);
            if (kind == Kind::REQUEST) {
                if (!is_token(p.head.start[0])) return failed(400);
                if (p.head.start[1].size() > limits.max_target) return failed(414);
                if (const int v = check_version(p.head.start[2])) return failed(v);
            } else if (check_version(p.head.start[0]) != 0 || p.head.start[1].size() != 3 ||
                       !std::all_of(p.head.start[1].begin(), p.head.start[1].end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                return failed(400);
            }
            first = false;
            continue;
        }
        if (line.empty()) break;
        // A line that begins with white space would continue the last field: obsolete, refused.
        if (line.front() == ' ' || line.front() == '\t') return failed(400);
        const size_t colon = line.find(':');
        // Since a space is no token character, "Host : x" is refused, as is an empty name.
        if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return failed(400);
        const std::string_view value = trim(line.substr(colon + 1));
        if (!is_field_value(value)) return failed(400);
        if (p.head.fields.size() >= limits.max_fields) return failed(431);
        p.head.fields.emplace_back(line.substr(0, colon), value);
    }
    if (kind == Kind::REQUEST) {
        const std::string* length = p.head.field("Content-Length");
        if ((length && *length != "0") || p.head.field("Transfer-Encoding")) return failed(400);
    }
    p.state = HttpParse::State::COMPLETE;
    // Just past the blank line, so whatever follows the head is left to the caller.
    p.consumed = at;
    return p;
}

}  // namespace

// The pointer leads into fields, so it must not outlive this head or a change to that vector.
const std::string* HttpHead::field(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (same_text(n, name)) return &v;
    return nullptr;
}

// Looks through every field of that name, not just the first, and cuts each item at its semicolon:
// "gzip;q=0.5, br" holds "gzip" and "br".
bool HttpHead::field_has(std::string_view name, std::string_view token) const {
    for (const auto& [n, v] : fields) {
        if (!same_text(n, name)) continue;
        std::string_view rest = v;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            item = trim(item.substr(0, item.find(';')));
            if (same_text(item, token)) return true;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return false;
}

HttpParse parse_http_request(std::span<const uint8_t> bytes, const HttpLimits& limits) {
    return parse_head(bytes, limits, Kind::REQUEST);
}

HttpParse parse_http_response(std::span<const uint8_t> bytes, const HttpLimits& limits) {
    return parse_head(bytes, limits, Kind::RESPONSE);
}

}  // namespace tob
