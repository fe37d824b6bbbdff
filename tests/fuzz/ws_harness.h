#pragma once
// Reads arbitrary bytes as a WebSocket stream from a browser (or, by the first byte's low bit,
// from a server), and checks that the reader makes the same events of them however they arrive,
// keeps every message within its limit and says nothing after a close or a failure; a single
// frame it reads is written back as the same frame. Shared by the libFuzzer target and by the
// test that replays its corpus.
//
// Input: [mode][piece length seed] then the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/net/ws_frame.h"

namespace fuzzws {

constexpr size_t MAX_MESSAGE = 4096;

inline bool same(const tob::WsReader::Event& a, const tob::WsReader::Event& b) {
    return a.kind == b.kind && a.opcode == b.opcode && a.payload == b.payload && a.close_code == b.close_code;
}

// Every event the reader has for what it was fed; "" or what went wrong.
inline std::string drain(tob::WsReader& r, std::vector<tob::WsReader::Event>& out, bool& ended) {
    using Kind = tob::WsReader::Event::Kind;
    for (;;) {
        tob::WsReader::Event e = r.next();
        if (e.kind == Kind::NONE) return "";
        if (ended) return "an event after the stream ended";
        if (e.kind == Kind::MESSAGE && e.payload.size() > MAX_MESSAGE) return "a message past the limit";
        if (e.kind == Kind::MESSAGE && e.opcode != tob::WsOpcode::TEXT && e.opcode != tob::WsOpcode::BINARY)
            return "a message of a control opcode";
        ended = e.kind == Kind::CLOSE || e.kind == Kind::FAILED;
        out.push_back(std::move(e));
    }
}

inline std::string check(const uint8_t* data, size_t size) {
    if (size < 2) return "";
    const bool from_client = !(data[0] & 1);
    const size_t piece = data[1] % 7 + 1;
    const std::span<const uint8_t> stream(data + 2, size - 2);

    tob::WsReader whole(from_client, MAX_MESSAGE), pieces(from_client, MAX_MESSAGE);
    std::vector<tob::WsReader::Event> at_once, in_pieces;
    bool ended_once = false, ended_pieces = false;
    whole.feed(stream);
    if (std::string err = drain(whole, at_once, ended_once); !err.empty()) return err;
    for (size_t at = 0; at < stream.size(); at += piece) {
        pieces.feed(stream.subspan(at, std::min(piece, stream.size() - at)));
        if (std::string err = drain(pieces, in_pieces, ended_pieces); !err.empty()) return err;
    }
    if (at_once.size() != in_pieces.size()) return "pieces made a different number of events";
    for (size_t i = 0; i < at_once.size(); ++i)
        if (!same(at_once[i], in_pieces[i])) return "pieces made another event";

    const tob::WsParse f = tob::parse_ws_frame(stream, from_client, MAX_MESSAGE);
    if (f.state != tob::WsParse::State::COMPLETE || !f.frame.fin) return "";
    if (f.consumed > stream.size() || f.frame.payload.size() > MAX_MESSAGE)
        return "a frame larger than given";
    const uint8_t mask[4] = {data[0], data[1], 0x5A, 0xC3};
    std::vector<uint8_t> again;
    tob::put_ws_frame(again, f.frame.opcode, f.frame.payload, from_client ? mask : nullptr);
    const tob::WsParse back = tob::parse_ws_frame(again, from_client, MAX_MESSAGE);
    if (back.state != tob::WsParse::State::COMPLETE || back.consumed != again.size() ||
        back.frame.opcode != f.frame.opcode || back.frame.payload != f.frame.payload)
        return "a frame written back reads as another";
    return "";
}

inline void run_or_abort(const uint8_t* data, size_t size) {
    if (const std::string err = check(data, size); !err.empty()) {
        std::fprintf(stderr, "websocket: %s\n", err.c_str());
        std::abort();
    }
}

}  // namespace fuzzws
