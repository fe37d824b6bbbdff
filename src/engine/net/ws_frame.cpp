/*
 * Encodes and decodes single WebSocket frames and joins fragments into whole messages.
 * parse_ws_frame and put_ws_frame keep no state; WsReader holds the stream, with feed() appending
 * bytes and next() parsing from the read position until an event is ready. Control frames may come
 * between the fragments of a message, so they are returned at once and leave the partial message
 * alone. After a close or a failure the reader takes no more input.
 */
#include "engine/net/ws_frame.h"

#include "engine/net/base64.h"
#include "engine/net/sha1.h"

namespace tob {

namespace {

// Fixed by the WebSocket standard: both ends append it to the key before hashing, so any change
// breaks the handshake with every other implementation.
constexpr std::string_view WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// The longest payload whose length fits in the second header byte itself; 126 and 127 there
// announce a longer length field.
constexpr size_t MAX_CONTROL = 125;
// The receiver's buffer is compacted once this much of it has been read.
constexpr size_t COMPACT_AT = 64 * 1024;

WsParse failed(uint16_t code) {
    WsParse p;
    p.state = WsParse::State::FAILED;
    p.close_code = code;
    return p;
}

bool known(uint8_t op) {
    return op <= 2 || (op >= 8 && op <= 10);
}

// Codes a peer may put in a close frame.
bool valid_close_code(uint16_t code) {
    // 3000 to 4999 are left to libraries and applications, which includes the codes from
    // WS_CLOSE_PRIVATE up. 1005 and 1006 exist only for local reporting and may not appear in a
    // frame.
    if (code >= 3000 && code <= 4999) return true;
    return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}

}  // namespace

// The hash is encoded from its 20 raw bytes, not from hex text, which gives 28 characters.
std::string ws_accept_key(std::string_view client_key) {
    std::string joined(client_key);
    joined += WS_GUID;
    const auto digest = sha1({reinterpret_cast<const uint8_t*>(joined.data()), joined.size()});
    return base64_encode(digest);
}

WsParse parse_ws_frame(std::span<const uint8_t> bytes, bool from_client, size_t max_payload) {
    WsParse p;
    // INCOMPLETE is the default state and consumes nothing, so the caller tries again from the
    // same start once more bytes have come.
    if (bytes.size() < 2) return p;
    const uint8_t b0 = bytes[0], b1 = bytes[1];
    if (b0 & 0x70) return failed(WS_CLOSE_PROTOCOL);
    const uint8_t op = b0 & 0x0F;
    if (!known(op)) return failed(WS_CLOSE_PROTOCOL);
    const bool fin = b0 & 0x80;
    const bool masked = b1 & 0x80;
    if (masked != from_client) return failed(WS_CLOSE_PROTOCOL);
    const bool control = op >= 8;
    uint64_t length = b1 & 0x7F;
    size_t at = 2;
    if (control && (!fin || length > MAX_CONTROL)) return failed(WS_CLOSE_PROTOCOL);
    if (length == 126) {
        if (bytes.size() < 4) return p;
        // Big-endian: bytes 1 and 44 give 300. Bytes 0 and 100 would give 100, which fits the
        // one-byte form and therefore fails.
        length = uint64_t{bytes[2]} << 8 | bytes[3];
        if (length < 126) return failed(WS_CLOSE_PROTOCOL);
        at = 4;
    } else if (length == 127) {
        if (bytes.size() < 10) return p;
        length = 0;
        for (int i = 0; i < 8; ++i) length = length << 8 | bytes[2 + i];
        if (length >> 63 || length <= 0xFFFF) return failed(WS_CLOSE_PROTOCOL);
        at = 10;
    }
    // Checked while the length is still 64 bits wide. It bounds the value before it is cast to
    // size_t and added to the offset further down.
    if (length > max_payload) return failed(WS_CLOSE_TOO_BIG);
    uint8_t key[4] = {};
    if (masked) {
        if (bytes.size() < at + 4) return p;
        for (int i = 0; i < 4; ++i) key[i] = bytes[at + i];
        at += 4;
    }
    // Cannot wrap below zero: the checks above have made sure that the `at` header bytes are
    // present.
    if (bytes.size() - at < length) return p;
    p.frame.fin = fin;
    p.frame.opcode = static_cast<WsOpcode>(op);
    p.frame.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    // XOR undoes itself, so this is the same step the sender took. The key repeats every four
    // bytes: payload byte 4 uses key[0] again.
    if (masked)
        for (size_t i = 0; i < p.frame.payload.size(); ++i) p.frame.payload[i] ^= key[i % 4];
    p.state = WsParse::State::COMPLETE;
    p.consumed = at + static_cast<size_t>(length);
    return p;
}

void put_ws_frame(std::vector<uint8_t>& out, WsOpcode opcode, std::span<const uint8_t> payload,
                  const uint8_t* mask_key) {
    // The final bit is set on every frame, so messages written here are never fragmented.
    out.push_back(static_cast<uint8_t>(0x80 | static_cast<uint8_t>(opcode)));
    const uint8_t mask_bit = mask_key ? 0x80 : 0;
    const uint64_t n = payload.size();
    // The shortest form has to be chosen, since parse_ws_frame rejects a longer one. A payload of
    // 125 bytes takes one length byte; 300 bytes unmasked become 126, 1, 44.
    if (n < 126) {
        out.push_back(static_cast<uint8_t>(mask_bit | n));
    } else if (n <= 0xFFFF) {
        out.push_back(mask_bit | 126);
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(n));
    } else {
        out.push_back(mask_bit | 127);
        for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    }
    if (!mask_key) {
        out.insert(out.end(), payload.begin(), payload.end());
        return;
    }
    out.insert(out.end(), mask_key, mask_key + 4);
    for (size_t i = 0; i < payload.size(); ++i) out.push_back(payload[i] ^ mask_key[i % 4]);
}

void WsReader::feed(std::span<const uint8_t> bytes) {
    if (_ended) return;
    // Erasing moves all the unread bytes down, so it waits until enough has been read instead of
    // happening after each frame.
    if (_at >= COMPACT_AT) {
        _buf.erase(_buf.begin(), _buf.begin() + static_cast<std::ptrdiff_t>(_at));
        _at = 0;
    }
    _buf.insert(_buf.end(), bytes.begin(), bytes.end());
}

WsReader::Event WsReader::_fail(uint16_t code) {
    _ended = true;
    _buf.clear();
    _at = 0;
    Event e;
    e.kind = Event::Kind::FAILED;
    e.close_code = code;
    return e;
}

WsReader::Event WsReader::next() {
    using Kind = Event::Kind;
    while (!_ended) {
        // A fragment may only carry what the message still has room for.
        const size_t room = _max - _message.size();
        // The limit never falls below 125, so that a control frame still passes when a message is
        // nearly full. Data frames are therefore measured again below: with a maximum of 1000 and
        // 990 bytes held, a fragment of 50 passes the parser but then fails against the room of
        // 10.
        WsParse p = parse_ws_frame(std::span<const uint8_t>(_buf).subspan(_at), _from_client,
                                   std::max(room, MAX_CONTROL));
        if (p.state == WsParse::State::INCOMPLETE) return {};
        if (p.state == WsParse::State::FAILED) return _fail(p.close_code);
        _at += p.consumed;
        WsFrame& f = p.frame;
        Event e;
        switch (f.opcode) {
            case WsOpcode::PING:
            case WsOpcode::PONG:
                e.kind = f.opcode == WsOpcode::PING ? Kind::PING : Kind::PONG;
                e.payload = std::move(f.payload);
                return e;
            case WsOpcode::CLOSE: {
                // A close payload is either empty or starts with a two-byte code, so a single byte
                // is malformed.
                if (f.payload.size() == 1) return _fail(WS_CLOSE_PROTOCOL);
                e.kind = Kind::CLOSE;
                e.close_code = 1005;
                if (f.payload.size() >= 2) {
                    // Big-endian: bytes 3 and 232 give 1000.
                    e.close_code = static_cast<uint16_t>(f.payload[0] << 8 | f.payload[1]);
                    if (!valid_close_code(e.close_code)) return _fail(WS_CLOSE_PROTOCOL);
                }
                _ended = true;
                return e;
            }
            case WsOpcode::TEXT:
            case WsOpcode::BINARY:
                // A new message may not start before the last one has had its final fragment.
                if (_in_message) return _fail(WS_CLOSE_PROTOCOL);
                if (f.payload.size() > _max) return _fail(WS_CLOSE_TOO_BIG);
                // Kept because continuation frames carry opcode 0 and do not say whether the
                // message is text or binary.
                _message_opcode = f.opcode;
                _message = std::move(f.payload);
                _in_message = true;
                break;
            case WsOpcode::CONTINUATION:
                if (!_in_message) return _fail(WS_CLOSE_PROTOCOL);
                if (f.payload.size() > room) return _fail(WS_CLOSE_TOO_BIG);
                _message.insert(_message.end(), f.payload.begin(), f.payload.end());
                break;
        }
        // Only data frames get here. Without the final bit the loop goes on to the next buffered
        // frame.
        if (f.fin) {
            _in_message = false;
            e.kind = Kind::MESSAGE;
            e.opcode = _message_opcode;
            e.payload = std::move(_message);
            // A moved-from vector has no promised size, and the room for the next message is
            // computed from it.
            _message.clear();
            return e;
        }
    }
    return {};
}

}  // namespace tob
