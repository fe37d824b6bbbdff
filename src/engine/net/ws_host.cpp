/*
 * Seats WebSocket clients and carries packets between them and the game. A socket comes from the
 * HTTP server into _waiting, and once its hello names the right protocol it moves to _clients
 * under the id of its seat. poll() accepts, greets, serves and then writes; flush() ends the frame
 * and writes again. The seats may be shared with another listener, so a client leaving _clients
 * must give its seat back. Signal handlers may drop clients or close the host in the middle of a
 * poll, so clients are looked up by id again after a signal.
 */
#include "engine/net/ws_host.h"

namespace tob {

namespace {

// Upgraded sockets that have not said hello: few, and not for long.
constexpr size_t MAX_WAITING = 8;
constexpr double HELLO_SECONDS = 5.0;
// The kernel holds this much for a client; beyond it the socket counts as behind.
constexpr int SEND_BUFFER = 64 * 1024;
constexpr int64_t SILENCE_USEC = static_cast<int64_t>(TRANSPORT_SILENCE_LIMIT * 1e6);

// The reason is added to 4000, so a reason numbered 2 closes with 4002.
uint16_t refusal_code(JoinRefusal why) {
    return static_cast<uint16_t>(WS_CLOSE_PRIVATE + static_cast<uint16_t>(why));
}

}  // namespace

WsHost::WsHost(HttpSite& site, const Clock& clock, std::shared_ptr<PeerSeats> seats, uint32_t protocol)
    : _clock(clock), _server(site, clock), _seats(std::move(seats)), _protocol(protocol) {
    _server.set_upgrade(WS_PATH,
                        [this](TcpSocket&& s, std::vector<uint8_t> answer, std::vector<uint8_t> leftover) {
                            _take(std::move(s), std::move(answer), std::move(leftover));
                        });
}

WsHost::~WsHost() {
    close();
}

bool WsHost::listen(const std::string& address, uint16_t port, int& error) {
    return _server.listen(address, port, error);
}

std::vector<int> WsHost::peers() const {
    std::vector<int> out;
    for (const auto& [id, link] : _clients) out.push_back(id);
    return out;
}

template <typename F>
void WsHost::_send_where(F wanted, int channel, Delivery mode, std::span<const uint8_t> data) {
    if (!_open || _clients.empty() || !ws_sendable(channel, data)) return;
    _frame.clear();
    // Encoded once for all receivers, which works because a server's frames carry no mask and are
    // the same bytes for everyone.
    put_ws_frame(_frame, WsOpcode::BINARY, ws_message(channel, data));
    for (auto& [id, link] : _clients)
        if (wanted(id)) link.framed(channel, mode == Delivery::RELIABLE, _frame);
}

void WsHost::send(int to, int channel, Delivery mode, std::span<const uint8_t> data) {
    _send_where([to](int id) { return to == PEER_ALL || to == id; }, channel, mode, data);
}

void WsHost::send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) {
    _send_where([except](int id) { return id != except; }, channel, mode, data);
}

void WsHost::_take(TcpSocket&& socket, std::vector<uint8_t> answer, std::vector<uint8_t> leftover) {
    if (!_open) return;
    // When eight sockets already wait, the oldest gives way to the new one, so silent connections
    // cannot keep newcomers out.
    if (_waiting.size() >= MAX_WAITING) _waiting.pop_front();
    socket.set_send_buffer(SEND_BUFFER);
    const int64_t now = _clock.now_usec();
    WsLink& link = _waiting.emplace_back(Waiting{WsLink(std::move(socket), false, now), now}).link;
    // The 101 answer must leave before any frame. The leftover bytes came in behind the HTTP
    // request and already belong to the WebSocket stream, so they go to the reader or the hello
    // could be lost.
    link.raw(answer);
    link.feed(leftover);
    link.write();
}

// True with `id` still 0 means the hello has not fully arrived. The first event has to be a binary
// message of the right size; even a ping in its place ends the link.
bool WsHost::_hello(WsLink& link, int& id) {
    const WsReader::Event e = link.next();
    if (e.kind == WsReader::Event::Kind::NONE) return true;
    if (e.kind != WsReader::Event::Kind::MESSAGE || e.opcode != WsOpcode::BINARY ||
        e.payload.size() != WS_ID_BYTES) {
        link.close(e.kind == WsReader::Event::Kind::FAILED ? e.close_code : WS_CLOSE_PROTOCOL);
        return false;
    }
    if (ws_read_u32(e.payload) != _protocol) {
        link.close(refusal_code(JoinRefusal::OTHER_VERSION));
        return false;
    }
    // Taken only once the protocol matches, so a refused client never holds a seat.
    id = _seats->take();
    if (id == 0) {
        link.close(refusal_code(JoinRefusal::FULL));
        return false;
    }
    // Queued before the link joins _clients and can be sent packets, because the client reads the
    // first message as its id.
    link.reliable(WsOpcode::BINARY, ws_u32_bytes(static_cast<uint32_t>(id)));
    return true;
}

void WsHost::_greet_waiting(int64_t now) {
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        WsLink& link = it->link;
        int id = 0;
        bool keep = link.read(now) && _hello(link, id);
        if (id != 0) {
            // Messages that arrived right behind the hello move along inside the link, and
            // _serve() reads them in this same poll().
            _clients.emplace(id, std::move(link)).first->second.heard_now(now);
            it = _waiting.erase(it);
            continue;
        }
        // Measured from the moment the socket was taken, so sending a few bytes now and then does
        // not extend the time.
        if (keep && now - it->since >= static_cast<int64_t>(HELLO_SECONDS * 1e6)) {
            link.close(WS_CLOSE_PROTOCOL);
            keep = false;
        }
        if (keep) keep = link.write();
        it = keep ? std::next(it) : _waiting.erase(it);
    }
}

void WsHost::_serve(int id, int64_t now) {
    using Kind = WsReader::Event::Kind;
    auto it = _clients.find(id);
    if (it == _clients.end()) return;  // an earlier client's handler let this one go
    if (!it->second.read(now)) return _drop(id, WS_CLOSE_NORMAL);
    for (;;) {
        // Looked up on every round because a handler of `received` may disconnect this client or
        // close the host, which would leave the old iterator dangling. The event owns its payload,
        // so the bytes handed to that handler outlive the link.
        it = _clients.find(id);
        if (!_open || it == _clients.end()) return;
        WsLink& link = it->second;
        WsReader::Event e = link.next();
        switch (e.kind) {
            case Kind::NONE:
                // Tested only after the buffered messages are used up. A client is dropped when it
                // has been silent too long or reads so slowly that its backlog passes the limit.
                if (now - link.heard() >= SILENCE_USEC || link.backlog() > WS_MAX_BACKLOG)
                    _drop(id, WS_CLOSE_NORMAL);
                return;
            case Kind::PING:
                link.reliable(WsOpcode::PONG, e.payload);
                break;
            case Kind::PONG:
                break;
            case Kind::CLOSE:
                return _drop(id, WS_CLOSE_NORMAL);
            case Kind::FAILED:
                return _drop(id, e.close_code);
            case Kind::MESSAGE:
                if (e.opcode != WsOpcode::BINARY) return _drop(id, WS_CLOSE_UNSUPPORTED);
                // An empty message is a keepalive and needs no further handling, since read() has
                // already noted the time. A message for an unknown channel is ignored without
                // dropping the client.
                if (!e.payload.empty() && e.payload[0] < TRANSPORT_CHANNELS)
                    received.emit(id, e.payload[0], std::span<const uint8_t>(e.payload).subspan(1));
                break;
        }
    }
}

void WsHost::poll() {
    if (!_open) return;
    const int64_t now = _clock.now_usec();
    _server.poll();
    _greet_waiting(now);
    // peers() returns a copy of the ids, so clients may leave while the loop runs.
    for (int id : peers()) _serve(id, now);
    std::vector<int> failed;
    for (auto& [id, link] : _clients)
        if (!link.write()) failed.push_back(id);
    // Dropped after the loop because _drop() erases from the map being walked and runs peer_left
    // handlers.
    for (int id : failed) _drop(id, WS_CLOSE_NORMAL);
}

void WsHost::flush() {
    if (!_open) return;
    const int64_t now = _clock.now_usec();
    std::vector<int> failed;
    for (auto& [id, link] : _clients) {
        // Has to come before write(), as it may queue a keepalive that should go out in this same
        // pass.
        link.end_frame(now);
        if (!link.write()) failed.push_back(id);
    }
    for (int id : failed) _drop(id, WS_CLOSE_NORMAL);
}

// The client is gone and its seat returned before peer_left is emitted, so a handler sees the new
// state. An unknown id does nothing, which makes a second drop harmless.
void WsHost::_drop(int id, uint16_t code) {
    auto it = _clients.find(id);
    if (it == _clients.end()) return;
    it->second.close(code);
    _clients.erase(it);
    _seats->give_back(id);
    peer_left.emit(id);
}

void WsHost::disconnect(int peer) {
    _drop(peer, WS_CLOSE_NORMAL);
}

size_t WsHost::backlog(int peer) const {
    const auto it = _clients.find(peer);
    return it == _clients.end() ? 0 : it->second.backlog();
}

void WsHost::close() {
    if (!_open) return;
    // Cleared first, so that a repeated close() or a late _take() returns at once. Nothing sets it
    // again, so a closed host stays closed. Clients go without peer_left, and sockets still
    // waiting are let go without a close frame.
    _open = false;
    constexpr uint16_t GOING_AWAY = 1001;
    for (auto& [id, link] : _clients) {
        link.close(GOING_AWAY);
        _seats->give_back(id);
    }
    _clients.clear();
    _waiting.clear();
    _server.stop();
}

}  // namespace tob
