#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tob {

enum class WsOpcode : uint8_t { CONTINUATION = 0, TEXT = 1, BINARY = 2, CLOSE = 8, PING = 9, PONG = 10 };

// Close codes we send or act on.
inline constexpr uint16_t WS_CLOSE_NORMAL = 1000;
inline constexpr uint16_t WS_CLOSE_PROTOCOL = 1002;
inline constexpr uint16_t WS_CLOSE_UNSUPPORTED = 1003;
inline constexpr uint16_t WS_CLOSE_TOO_BIG = 1009;
// Codes from here up are the application's own.
inline constexpr uint16_t WS_CLOSE_PRIVATE = 4000;

// The Sec-WebSocket-Accept answer to a client's Sec-WebSocket-Key.
std::string ws_accept_key(std::string_view client_key);

struct WsFrame {
    bool fin = true;
    WsOpcode opcode = WsOpcode::BINARY;
    std::vector<uint8_t> payload;  // unmasked
};

struct WsParse {
    enum class State : uint8_t { INCOMPLETE, COMPLETE, FAILED };
    State state = State::INCOMPLETE;
    uint16_t close_code = 0;  // on FAILED: what to close the connection with
    size_t consumed = 0;      // on COMPLETE
    WsFrame frame;
};

// Reads one frame from the start of `bytes`. Frames from a client must be masked and frames from a
// server must not be; no extension is ever agreed, so reserved bits fail, as do unknown opcodes,
// fragmented or long control frames, lengths not in their shortest form, and payloads over
// `max_payload` (refused as soon as the length is read, before the payload arrives).
WsParse parse_ws_frame(std::span<const uint8_t> bytes, bool from_client, size_t max_payload);

// Appends one whole frame; a client passes a fresh mask key per frame, a server passes none.
void put_ws_frame(std::vector<uint8_t>& out, WsOpcode opcode, std::span<const uint8_t> payload,
                  const uint8_t* mask_key = nullptr);

// Turns a byte stream into whole messages, joining fragmented ones, within a message size limit.
class WsReader {
  public:
    WsReader(bool from_client, size_t max_message) : _from_client(from_client), _max(max_message) {}

    struct Event {
        enum class Kind : uint8_t { NONE, MESSAGE, PING, PONG, CLOSE, FAILED };
        Kind kind = Kind::NONE;
        WsOpcode opcode = WsOpcode::BINARY;  // of a MESSAGE: TEXT or BINARY
        std::vector<uint8_t> payload;        // a message's, a ping's or a pong's bytes
        uint16_t close_code = 0;             // of CLOSE (1005 when none was given) or FAILED
    };

    void feed(std::span<const uint8_t> bytes);
    // The next event the fed bytes make, NONE when more bytes are needed. After FAILED or CLOSE
    // nothing more comes.
    Event next();
    // Bytes fed and not yet made into events.
    size_t buffered() const { return _buf.size() - _at; }

  private:
    Event _fail(uint16_t code);

    bool _from_client;
    size_t _max;
    std::vector<uint8_t> _buf;
    size_t _at = 0;
    bool _ended = false;
    bool _in_message = false;
    WsOpcode _message_opcode = WsOpcode::BINARY;
    std::vector<uint8_t> _message;
};

}  // namespace tob
