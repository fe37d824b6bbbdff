// The WebSocket's pieces that need no socket: the handshake's hash and encoding, frames and the
// reader that makes messages of them, and the outbox that keeps a slow reader's queue short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/net/base64.h"
#include "engine/net/sha1.h"
#include "engine/net/ws_frame.h"
#include "engine/net/ws_handshake.h"
#include "engine/net/ws_outbox.h"

namespace {

using namespace tob;
using Bytes = std::vector<uint8_t>;

Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

std::string hex(std::span<const uint8_t> b) {
    std::string out;
    // Two hex digits and the terminating zero that snprintf writes.
    char digit[3];
    for (uint8_t x : b) {
        std::snprintf(digit, sizeof digit, "%02x", x);
        out += digit;
    }
    return out;
}

TEST(Sha1, MatchesTheStandardsVectors) {
    // SHA-1 works on 64-byte blocks and appends one marker byte and an 8-byte length. 55 + 9 = 64
    // fits one block, 56 + 9 = 65 needs two, and 64 bytes of text fill a block, leaving the
    // padding to a second one.
    const std::pair<std::string, std::string> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // 55 and 56 bytes: the length still fits the last block, or needs a block of its own.
        {std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1"},
        {std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b"},
        {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(hex(sha1(bytes(text))), digest) << text.size() << " bytes";
}

TEST(Base64, MatchesTheStandardsVectors) {
    // Three bytes become four characters. One byte left over gives two characters and "==", two
    // give three and "=", and the lengths 0 to 6 pass through each remainder twice or more.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [text, encoded] : cases) EXPECT_EQ(base64_encode(bytes(text)), encoded);
}

TEST(WsHandshake, AnswersTheStandardsSampleKey) {
    // Joins the two pieces tested above: the key's text with the standard's fixed suffix is hashed
    // with SHA-1, and the 20-byte digest is Base64-encoded to 28 characters.
    EXPECT_EQ(ws_accept_key("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

// Builds a request that is accepted as it stands. Extra fields go behind the five fixed ones, so
// tests can change those by position: index 1 is Upgrade and index 4 the version.
HttpHead upgrade(std::vector<std::pair<std::string, std::string>> extra = {}) {
    HttpHead h;
    h.start[0] = "GET";
    h.start[1] = "/ws";
    h.start[2] = "HTTP/1.1";
    // Connection holds a list, as browsers send it, so the answer has to find Upgrade among its
    // items and not compare the whole value.
    h.fields = {{"Host", "10.0.0.5:24692"},
                {"Upgrade", "websocket"},
                {"Connection", "keep-alive, Upgrade"},
                {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                {"Sec-WebSocket-Version", "13"}};
    for (auto& f : extra) h.fields.push_back(f);
    return h;
}

TEST(WsHandshake, UpgradesOnlyAProperRequestFromOurOwnPage) {
    // Starts at a value that is neither success nor an HTTP status, so the 0 expected below must
    // have been written by the call.
    int status = -1;
    const std::string answer = ws_upgrade_answer(upgrade({{"Origin", "http://10.0.0.5:24692"}}), status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(answer.find("101 Switching Protocols"), std::string::npos);
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);

    // The same request with an Origin that differs from its Host is refused with 403, which keeps
    // pages of other sites from opening a connection through a visitor's browser.
    ws_upgrade_answer(upgrade({{"Origin", "http://evil.example"}}), status);
    EXPECT_EQ(status, 403);
    // The version is wrong but everything else is in order, and there is no Origin at all: the
    // answer is 426 and not 403.
    HttpHead old = upgrade();
    old.fields[4].second = "8";
    ws_upgrade_answer(old, status);
    EXPECT_EQ(status, 426);
    HttpHead plain = upgrade();
    // Removes the Upgrade field, leaving an ordinary GET with WebSocket fields.
    plain.fields.erase(plain.fields.begin() + 1);
    ws_upgrade_answer(plain, status);
    EXPECT_EQ(status, 400);
}

// The examples of the WebSocket standard, section 5.7.
TEST(WsFrame, ReadsTheStandardsExamples) {
    struct Case {
        Bytes wire;
        // Tells the parser which side sent the frame: a client's frames must be masked and a
        // server's must not be.
        bool from_client;
        WsOpcode opcode;
        bool fin;
        Bytes payload;
    };
    const Bytes hello = bytes("Hello");
    // 0x81 is the final-fragment bit with opcode 1, and 0x85 the mask bit with length 5. The four
    // key bytes follow, and each payload byte is XORed with them in turn: 0x7f ^ 0x37 = 0x48, 'H';
    // the fifth byte starts the key over, 0x58 ^ 0x37 = 0x6f, 'o'.
    const Case cases[] = {
        {{0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}, false, WsOpcode::TEXT, true, hello},
        {{0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58},
         true,
         WsOpcode::TEXT,
         true,
         hello},
        {{0x01, 0x03, 0x48, 0x65, 0x6c}, false, WsOpcode::TEXT, false, bytes("Hel")},
        {{0x80, 0x02, 0x6c, 0x6f}, false, WsOpcode::CONTINUATION, true, bytes("lo")},
        {{0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}, false, WsOpcode::PING, true, hello},
        {{0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58},
         true,
         WsOpcode::PONG,
         true,
         hello},
    };
    for (const Case& c : cases) {
        const WsParse p = parse_ws_frame(c.wire, c.from_client, 1024);
        // Stops the test here on failure, since the checks below read a frame that exists only
        // after a complete parse.
        ASSERT_EQ(p.state, WsParse::State::COMPLETE) << hex(c.wire);
        EXPECT_EQ(p.consumed, c.wire.size());
        EXPECT_EQ(p.frame.opcode, c.opcode);
        EXPECT_EQ(p.frame.fin, c.fin);
        EXPECT_EQ(p.frame.payload, c.payload);
    }
}

TEST(WsFrame, WritesWhatItReadsAtEveryLengthForm) {
    const uint8_t key[4] = {0x37, 0xfa, 0x21, 0x3d};
    // The lengths sit on both sides of each change of form: up to 125 in the second header byte
    // itself, 126 to 65535 in two further bytes, and 65536 upward in eight.
    for (size_t n : {0u, 5u, 125u, 126u, 256u, 65535u, 65536u}) {
        Bytes payload(n);
        // A varying pattern makes a shifted payload or a mask applied at the wrong offset show up,
        // which equal bytes could hide.
        for (size_t i = 0; i < n; ++i) payload[i] = static_cast<uint8_t>(i * 7);
        for (bool client : {false, true}) {
            Bytes wire;
            // With a key the frame is masked like a client's, with null it stays plain like a
            // server's. The parser is told the same side, or it would refuse the frame.
            put_ws_frame(wire, WsOpcode::BINARY, payload, client ? key : nullptr);
            const WsParse p = parse_ws_frame(wire, client, 1 << 20);
            ASSERT_EQ(p.state, WsParse::State::COMPLETE) << n;
            EXPECT_EQ(p.consumed, wire.size());
            EXPECT_EQ(p.frame.payload, payload);
            // Every shorter prefix is a frame still on its way.
            for (size_t cut : {size_t{0}, size_t{1}, wire.size() / 2, wire.size() - 1})
                EXPECT_EQ(parse_ws_frame(std::span(wire).first(cut), client, 1 << 20).state,
                          WsParse::State::INCOMPLETE);
        }
    }
    Bytes wire;
    put_ws_frame(wire, WsOpcode::BINARY, Bytes(256));
    // 0x82 is a final binary frame, and 0x7e (126) says that a 16-bit length follows. That length
    // is big-endian, 01 00 for 256, unlike the little-endian integers of WireWriter.
    EXPECT_EQ(hex(std::span(wire).first(4)), "827e0100");
}

TEST(WsFrame, RefusesWhatNoHonestPeerSends) {
    struct Case {
        const char* what;
        Bytes wire;
        bool from_client;
        uint16_t code;
    };
    // Several of these end with the header, so the parser must answer FAILED from what it has
    // instead of waiting as INCOMPLETE. 0xfe is the mask bit with 126: the ping then exceeds the
    // 125 bytes allowed to control frames, 0x0005 would have fitted the one-byte form, and 0x0401
    // is 1025, one over the limit of 1024 passed below.
    const Case cases[] = {
        {"unmasked client frame", {0x82, 0x01, 0x00}, true, WS_CLOSE_PROTOCOL},
        {"masked server frame", {0x82, 0x81, 1, 2, 3, 4, 0}, false, WS_CLOSE_PROTOCOL},
        {"reserved opcode", {0x83, 0x80, 1, 2, 3, 4}, true, WS_CLOSE_PROTOCOL},
        {"reserved control opcode", {0x8b, 0x80, 1, 2, 3, 4}, true, WS_CLOSE_PROTOCOL},
        {"reserved bit", {0xc2, 0x80, 1, 2, 3, 4}, true, WS_CLOSE_PROTOCOL},
        {"fragmented ping", {0x09, 0x80, 1, 2, 3, 4}, true, WS_CLOSE_PROTOCOL},
        {"long ping", {0x89, 0xfe, 0x00, 0x7e}, true, WS_CLOSE_PROTOCOL},
        {"length not in its shortest form", {0x82, 0xfe, 0x00, 0x05}, true, WS_CLOSE_PROTOCOL},
        {"64-bit length with its top bit", {0x82, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 0}, true, WS_CLOSE_PROTOCOL},
        // Refused from its length alone, before a byte of the payload arrives.
        {"oversize frame", {0x82, 0xff, 0, 0, 0, 0, 0x7f, 0xff, 0xff, 0xff}, true, WS_CLOSE_TOO_BIG},
        {"just over the limit", {0x82, 0xfe, 0x04, 0x01}, true, WS_CLOSE_TOO_BIG},
    };
    for (const Case& c : cases) {
        const WsParse p = parse_ws_frame(c.wire, c.from_client, 1024);
        EXPECT_EQ(p.state, WsParse::State::FAILED) << c.what;
        EXPECT_EQ(p.close_code, c.code) << c.what;
    }
}

// Wraps a payload as a client would, masked, since the readers under test expect client frames.
Bytes framed(WsOpcode op, const Bytes& payload, bool fin = true) {
    const uint8_t key[4] = {9, 8, 7, 6};
    Bytes wire;
    put_ws_frame(wire, op, payload, key);
    // put_ws_frame takes no fin argument, so a fragment is made by clearing the top bit of the
    // first byte. The mask covers the payload alone, so nothing else has to change.
    if (!fin) wire[0] &= 0x7f;
    return wire;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(WsReader, JoinsFragmentsAroundControlFramesFedAByteAtATime) {
    using Kind = WsReader::Event::Kind;
    // A two-byte fragment, a ping in the middle of the message, two continuations of which the
    // second is final, and a close whose payload 0x03e8 is the code 1000.
    const Bytes wire = join({framed(WsOpcode::BINARY, {1, 2}, false), framed(WsOpcode::PING, {7}),
                             framed(WsOpcode::CONTINUATION, {3}, false), framed(WsOpcode::CONTINUATION, {4}),
                             framed(WsOpcode::CLOSE, {0x03, 0xe8})});
    // The reader expects client frames and takes messages of at most 64 bytes.
    WsReader reader(true, 64);
    std::vector<WsReader::Event> events;
    for (uint8_t b : wire) {
        reader.feed({&b, 1});
        // One feed can complete more than one event, so next() is asked until it answers NONE.
        for (WsReader::Event e = reader.next(); e.kind != Kind::NONE; e = reader.next()) events.push_back(e);
    }
    // Five frames give three events. The ping comes first although it was sent second, because the
    // message is reported only once its final fragment is in.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::PING);
    EXPECT_EQ(events[0].payload, Bytes{7});
    EXPECT_EQ(events[1].kind, Kind::MESSAGE);
    EXPECT_EQ(events[1].payload, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(events[2].kind, Kind::CLOSE);
    EXPECT_EQ(events[2].close_code, 1000);
}

TEST(WsReader, RefusesBrokenMessages) {
    struct Case {
        const char* what;
        Bytes wire;
        uint16_t code;
    };
    // The two fragments of 40 bytes each pass alone but add up to 80, over the limit of 64. A
    // close code takes two bytes, so a payload of one is malformed, and 0x03ed is 1005, which the
    // standard forbids in a close frame.
    const Case cases[] = {
        {"continuation with nothing to continue", framed(WsOpcode::CONTINUATION, {1}), WS_CLOSE_PROTOCOL},
        {"new message inside a fragmented one",
         join({framed(WsOpcode::BINARY, {1}, false), framed(WsOpcode::BINARY, {2})}), WS_CLOSE_PROTOCOL},
        {"fragments over the message limit",
         join({framed(WsOpcode::BINARY, Bytes(40), false), framed(WsOpcode::CONTINUATION, Bytes(40))}),
         WS_CLOSE_TOO_BIG},
        {"close with a one-byte payload", framed(WsOpcode::CLOSE, {3}), WS_CLOSE_PROTOCOL},
        {"close with a reserved code", framed(WsOpcode::CLOSE, {0x03, 0xed}), WS_CLOSE_PROTOCOL},
        {"unmasked frame", {0x82, 0x01, 0x00}, WS_CLOSE_PROTOCOL},
    };
    for (const Case& c : cases) {
        WsReader reader(true, 64);
        reader.feed(c.wire);
        WsReader::Event e = reader.next();
        while (e.kind == WsReader::Event::Kind::MESSAGE) e = reader.next();
        EXPECT_EQ(e.kind, WsReader::Event::Kind::FAILED) << c.what;
        EXPECT_EQ(e.close_code, c.code) << c.what;
        // Nothing more comes after a failure, whatever is fed.
        reader.feed(framed(WsOpcode::BINARY, {1}));
        EXPECT_EQ(reader.next().kind, WsReader::Event::Kind::NONE) << c.what;
    }
}

// Everything an outbox hands to its socket, read back as frames' payloads.
struct Wire {
    Bytes all;
    // Plays the socket: accepts up to `most` bytes and reports them back, so a small value leaves
    // a frame half sent and the default drains the outbox.
    void take(WsOutbox& out, size_t most = SIZE_MAX) {
        while (!out.pending().empty() && most > 0) {
            const auto p = out.pending().first(std::min(most, out.pending().size()));
            // p is a view of the outbox's own bytes, so they are copied before wrote() tells the
            // outbox that they are gone.
            all.insert(all.end(), p.begin(), p.end());
            most -= p.size();
            out.wrote(p.size());
        }
    }
    // Cuts the collected bytes back into frames; `at` moves on by what each parse consumed.
    std::vector<Bytes> messages() const {
        std::vector<Bytes> out;
        for (size_t at = 0; at < all.size();) {
            const WsParse p = parse_ws_frame(std::span(all).subspan(at), false, 1 << 20);
            EXPECT_EQ(p.state, WsParse::State::COMPLETE);
            // Without a complete frame there is no length to step over, so going on could loop
            // forever. An ASSERT cannot be used here because the function returns a value.
            if (p.state != WsParse::State::COMPLETE) break;
            out.push_back(p.frame.payload);
            at += p.consumed;
        }
        return out;
    }
};

// A three-byte server frame, 0x82 0x01 and the tag, so that a message can be recognised by its one
// payload byte.
Bytes frame_of(uint8_t tag) {
    Bytes wire;
    put_ws_frame(wire, WsOpcode::BINARY, Bytes{tag});
    return wire;
}

TEST(WsOutbox, BehindKeepsEveryReliableMessageButOnlyTheNewestFrameOfEachChannel) {
    WsOutbox out;
    Wire wire;
    out.reliable(frame_of(1));
    wire.take(out, 1);  // the socket took a byte: the rest of that frame waits, so we are behind
    for (uint8_t f = 0; f < 50; ++f) {
        out.latest(1, frame_of(static_cast<uint8_t>(100 + f)));  // two states of one tick
        out.latest(1, frame_of(static_cast<uint8_t>(150 + f)));
        if (f % 10 == 0) out.reliable(frame_of(static_cast<uint8_t>(10 + f / 10)));
        if (f < 3) out.latest(2, frame_of(static_cast<uint8_t>(200 + f)));
        // Marks the end of a tick. Both channel 1 messages before it belong together, so the newer
        // tick replaces the older pair as a whole and not message by message.
        out.end_frame();
    }
    // Expected to be left are 2 bytes of the begun frame, five reliable frames and three states: 2
    // + 15 + 9 = 26, under the bound of 30.
    EXPECT_LT(out.backlog(), 10 * frame_of(0).size());
    wire.take(out);
    // The begun frame has to finish first, or the stream would be broken. The reliable messages
    // follow in order, then the last tick's pair 149 and 199. 202 survives although channel 2 fell
    // silent after the third tick, because a channel's state is replaced by that channel alone.
    const std::vector<Bytes> want = {{1}, {10}, {11}, {12}, {13}, {14}, {149}, {199}, {202}};
    EXPECT_EQ(wire.messages(), want);
}

TEST(WsOutbox, CaughtUpSendsEveryMessageInOrder) {
    WsOutbox out;
    Wire wire;
    for (uint8_t f = 0; f < 5; ++f) {
        out.latest(1, frame_of(f));
        out.reliable(frame_of(static_cast<uint8_t>(50 + f)));
        out.end_frame();
        // Emptying the outbox each tick leaves no older state to replace, so messages go out in
        // the order of the calls, the state before the reliable one.
        wire.take(out);
    }
    const std::vector<Bytes> want = {{0}, {50}, {1}, {51}, {2}, {52}, {3}, {53}, {4}, {54}};
    EXPECT_EQ(wire.messages(), want);
}

}  // namespace
