/*
 * Carries one WebSocket connection over a TCP socket, for either side. read() passes arriving
 * bytes to the reader, while outgoing frames gather in _out until write() hands them to the
 * socket. end_frame() belongs after a frame's packets: it adds a keepalive if the link has been
 * quiet, then marks the end of the batch. Once read() or write() returns false the connection is
 * gone.
 */
#include "engine/net/ws_link.h"

#include "engine/core/rng.h"
#include "engine/net/transport.h"

namespace tob {

namespace {

// Far more than a frame of honest traffic; what a flood sends beyond it waits in the kernel, which
// slows the sender down instead of us.
constexpr size_t READ_PER_POLL = 64 * 1024;
constexpr size_t READ_CHUNK = 16 * 1024;
// Channel byte and packet.
constexpr size_t MAX_MESSAGE = TRANSPORT_MAX_PACKET + 1;

}  // namespace

WsLink::WsLink(TcpSocket socket, bool client_side, int64_t now_usec)
    : _socket(std::move(socket)),
      _client_side(client_side),
      _reader(!client_side, MAX_MESSAGE),
      _heard(now_usec),
      _queued(now_usec) {}

void WsLink::_frame(std::vector<uint8_t>& out, WsOpcode opcode, std::span<const uint8_t> payload) {
    out.clear();
    if (!_client_side) return put_ws_frame(out, opcode, payload);
    // Clients must mask their frames, with a new key for each; one 32-bit random number supplies
    // its four bytes.
    const uint32_t k = global_rng().next_u32();
    const uint8_t key[4] = {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8),
                            static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 24)};
    put_ws_frame(out, opcode, payload, key);
}

void WsLink::reliable(WsOpcode opcode, std::span<const uint8_t> payload) {
    _frame(_scratch, opcode, payload);
    _out.reliable(_scratch);
    _gave = true;
}

void WsLink::packet(int channel, bool reliable, std::span<const uint8_t> data) {
    _frame(_scratch, WsOpcode::BINARY, ws_message(channel, data));
    framed(channel, reliable, _scratch);
}

// Takes a finished frame, header included, so that a host can give the same bytes to many links.
void WsLink::framed(int channel, bool reliable, std::span<const uint8_t> frame) {
    if (reliable)
        _out.reliable(frame);
    else
        _out.latest(channel, frame);
    _gave = true;
}

void WsLink::end_frame(int64_t now_usec) {
    // The keepalive goes through reliable(), which sets _gave, so the next line restarts the quiet
    // time for it as well.
    if (!_gave && now_usec - _queued >= static_cast<int64_t>(WS_KEEPALIVE_SECONDS * 1e6))
        reliable(WsOpcode::BINARY, {});
    if (_gave) _queued = now_usec;
    _gave = false;
    _out.end_frame();
}

bool WsLink::read(int64_t now_usec) {
    size_t total = 0;
    std::vector<uint8_t> bytes;
    // Four full chunks of 16 KiB reach the limit of 64 KiB, which keeps one busy connection from
    // holding up the rest of a poll.
    while (total < READ_PER_POLL) {
        bytes.clear();
        const TcpSocket::Io io = _socket.read(bytes, READ_CHUNK);
        // Handled before the result is looked at, so bytes delivered together with a close still
        // reach the reader. Any bytes at all count as a sign of life, even part of a frame.
        if (!bytes.empty()) {
            _heard = now_usec;
            total += bytes.size();
            _reader.feed(bytes);
        }
        if (io == TcpSocket::Io::CLOSED) return false;
        if (io == TcpSocket::Io::WOULD_BLOCK) break;
    }
    return true;
}

bool WsLink::write() {
    for (;;) {
        const std::span<const uint8_t> pending = _out.pending();
        if (pending.empty()) return true;
        size_t written = 0;
        const TcpSocket::Io io = _socket.write(pending, written);
        // Told before the result is examined, because a partial write may come with WOULD_BLOCK
        // and those bytes must not be sent twice. What remains waits for the next call, which is
        // why a full socket still returns true.
        _out.wrote(written);
        if (io == TcpSocket::Io::CLOSED) return false;
        if (io == TcpSocket::Io::WOULD_BLOCK) return true;
    }
}

void WsLink::close(uint16_t code) {
    if (!_socket.valid()) return;
    // The code goes out high byte first: 1000 becomes 3 and 232.
    const uint8_t payload[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
    std::vector<uint8_t> frame;
    _frame(frame, WsOpcode::CLOSE, payload);
    // Only if nothing else still waits: a close behind other bytes would be cut off anyway.
    if (_out.pending().empty()) {
        // Tried once without waiting, since the socket is closed right after whether or not the
        // frame fitted.
        size_t written = 0;
        _socket.write(frame, written);
    } else {
        _out.reliable(frame);
        write();
    }
    _socket.close();
}

}  // namespace tob
