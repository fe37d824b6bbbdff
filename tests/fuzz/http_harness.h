#pragma once
// Reads arbitrary bytes as the head of a request on a browser's connection, and checks what the
// reader makes of them: a refusal the server can answer, never a wait for more past the limit, and
// a complete head that neither what follows it nor its arrival in pieces changes. Shared by the
// libFuzzer target and by the test that replays its corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/net/http_head.h"

namespace fuzzhttp {

inline bool same(const tob::HttpParse& a, const tob::HttpParse& b) {
    return a.state == b.state && a.status == b.status && a.consumed == b.consumed &&
           std::equal(std::begin(a.head.start), std::end(a.head.start), std::begin(b.head.start)) &&
           a.head.fields == b.head.fields;
}

// What went wrong, or "" when nothing did.
inline std::string check(const uint8_t* data, size_t size) {
    using State = tob::HttpParse::State;
    const tob::HttpLimits limits;
    const std::span<const uint8_t> bytes(data, size);
    const tob::HttpParse p = tob::parse_http_request(bytes, limits);
    if (p.state == State::INCOMPLETE)
        return size > limits.max_head ? "waits for more past the head's limit" : "";
    if (p.state == State::FAILED) {
        for (const int s : {400, 414, 431, 501, 505})
            if (p.status == s) return "";
        return "refused with status " + std::to_string(p.status);
    }
    if (p.consumed == 0 || p.consumed > size || p.consumed > limits.max_head)
        return "took bytes it was not given";
    if (p.head.fields.size() > limits.max_fields) return "more fields than the limit";
    if (p.head.start[1].size() > limits.max_target) return "a target past the limit";
    if (!same(tob::parse_http_request(bytes.first(p.consumed), limits), p))
        return "what follows the head changed it";
    // The server reads again as bytes arrive: no earlier piece of a good head may be refused or
    // taken for the whole.
    for (size_t cut = 0; cut < p.consumed; ++cut) {
        if (p.consumed > 512 && cut + 1 < p.consumed && data[cut] != '\n' && data[cut + 1] != '\n') continue;
        const State s = tob::parse_http_request(bytes.first(cut), limits).state;
        if (s != State::INCOMPLETE)
            return "a piece of a good head read as " +
                   std::string(s == State::FAILED ? "refused" : "complete");
    }
    return "";
}

// For the fuzzer: whatever went wrong is a crash it keeps the input of.
inline void run_or_abort(const uint8_t* data, size_t size) {
    if (const std::string err = check(data, size); !err.empty()) {
        std::fprintf(stderr, "http request: %s\n", err.c_str());
        std::abort();
    }
}

}  // namespace fuzzhttp
