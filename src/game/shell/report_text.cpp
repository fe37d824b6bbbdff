/*
 * Builds the JSON text for report lines, escaping each string taken from a host.
 */
#include "game/shell/report_text.h"

#include <cstdio>

namespace game {

std::string json_quoted(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        // Where char is signed, UTF-8 bytes above 0x7F would be negative and be taken for control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string hosts_table(const std::vector<FoundHost>& hosts) {
    std::string s = "{";
    for (size_t i = 0; i < hosts.size(); ++i) {
        if (i) s += ", ";
        s += json_quoted(hosts[i].address) + ": {\"name\": " + json_quoted(hosts[i].name) +
             ", \"count\": " + std::to_string(hosts[i].count) + "}";
    }
    return s + "}";
}

}  // namespace game
