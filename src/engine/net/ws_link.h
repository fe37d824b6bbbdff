#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/tcp_socket.h"
#include "engine/net/transport.h"
#include "engine/net/ws_frame.h"
#include "engine/net/ws_outbox.h"

namespace tob {

// Every message on a game's WebSocket is one binary message: the channel's byte, then the packet.
// An empty message only keeps the link alive. The host's first message to a client is the client's
// id (4 bytes, little-endian); a client's first to the host is the protocol it speaks (the same).
// A refused client is closed with WS_CLOSE_PRIVATE + its JoinRefusal.
inline constexpr size_t WS_ID_BYTES = 4;
// The path of the game's WebSocket on the host's web port.
inline constexpr const char* WS_PATH = "/ws";
// The id and the protocol on the wire.
inline std::array<uint8_t, WS_ID_BYTES> ws_u32_bytes(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
inline uint32_t ws_read_u32(std::span<const uint8_t> b) {
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24;
}

// Whether a packet may go out at all: a channel of ours, within the size limit.
inline bool ws_sendable(int channel, std::span<const uint8_t> data) {
    return channel >= 0 && channel < TRANSPORT_CHANNELS && data.size() <= TRANSPORT_MAX_PACKET;
}
// A packet's message: its channel's byte, then the packet.
inline std::vector<uint8_t> ws_message(int channel, std::span<const uint8_t> data) {
    std::vector<uint8_t> m;
    m.reserve(data.size() + 1);
    m.push_back(static_cast<uint8_t>(channel));
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

// An idle end sends an empty message this often, well within TRANSPORT_SILENCE_LIMIT.
inline constexpr double WS_KEEPALIVE_SECONDS = 0.5;
// More waiting to be written than this (only reliable messages can pile up) and the reader is too
// slow to play: it is let go.
inline constexpr size_t WS_MAX_BACKLOG = 512 * 1024;

// One end of an open WebSocket: its socket, what it has read and what it has yet to write.
class WsLink {
  public:
    WsLink(TcpSocket socket, bool client_side, int64_t now_usec);

    // A message that must arrive (control frames, reliable packets).
    void reliable(WsOpcode opcode, std::span<const uint8_t> payload);
    // A game packet: reliable ones in order, the others replaceable while the socket is behind.
    void packet(int channel, bool reliable, std::span<const uint8_t> data);
    // An already framed server frame (one encoding serves every client).
    void framed(int channel, bool reliable, std::span<const uint8_t> frame);
    // Bytes that go out as they are, before any frame (the handshake's).
    void raw(std::span<const uint8_t> bytes) { _out.reliable(bytes); }
    // Sends an empty message when nothing has gone out for a while, then closes the frame's batch.
    void end_frame(int64_t now_usec);

    // Reads what has arrived (at most a poll's share); false once the socket is closed.
    bool read(int64_t now_usec);
    void feed(std::span<const uint8_t> bytes) { _reader.feed(bytes); }
    WsReader::Event next() { return _reader.next(); }
    // Writes what the socket takes; false once it failed.
    bool write();
    // Sends a close frame with `code` if the socket takes it now, and closes the socket.
    void close(uint16_t code);

    TcpSocket& socket() { return _socket; }
    size_t backlog() const { return _out.backlog(); }
    int64_t heard() const { return _heard; }
    void heard_now(int64_t now_usec) { _heard = now_usec; }

  private:
    void _frame(std::vector<uint8_t>& out, WsOpcode opcode, std::span<const uint8_t> payload);

    TcpSocket _socket;
    bool _client_side;
    WsReader _reader;
    WsOutbox _out;
    int64_t _heard;
    int64_t _queued;     // last frame anything was given to send
    bool _gave = false;  // something was given this frame
    std::vector<uint8_t> _scratch;
};

}  // namespace tob
