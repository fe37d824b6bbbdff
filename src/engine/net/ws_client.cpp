/*
 * Joins a host over WebSocket and then carries channel packets to and from it, for native builds
 * only. Each poll() pushes the connection through its stages: TCP connect, HTTP upgrade, then
 * open, where the client sends its protocol number and waits for its id. Until that id arrives
 * _my_id is 0, and this one value decides whether an ending is reported as connection_failed or
 * host_lost. An empty _link means the connection is over, and every step checks for it. Packets
 * queued by send() go out through flush() or the write at the end of poll().
 */
#ifndef __EMSCRIPTEN__
#include "engine/net/ws_client.h"

#include <optional>

#include "engine/core/rng.h"
#include "engine/net/base64.h"
#include "engine/net/http_head.h"
#include "engine/net/ws_handshake.h"
#include "engine/net/ws_link.h"

namespace tob {

namespace {

// From the first connect to the host's id; past it the join counts as unanswered.
constexpr double JOIN_SECONDS = 5.0;
constexpr int64_t SILENCE_USEC = static_cast<int64_t>(TRANSPORT_SILENCE_LIMIT * 1e6);
constexpr size_t KEY_BYTES = 16;

class WsClient final : public Transport {
  public:
    WsClient(const Clock& clock, TcpSocket socket, std::string host, uint32_t protocol)
        : _clock(clock), _host(std::move(host)), _protocol(protocol), _since(clock.now_usec()) {
        // The join deadline and the link start from the same moment, _since.
        _link.emplace(std::move(socket), true, _since);
        uint8_t key[KEY_BYTES];
        for (uint8_t& b : key) b = static_cast<uint8_t>(global_rng().next_u32());
        // Kept for the whole handshake: it goes out in the request, and the answer is checked
        // against it.
        _key = base64_encode(key);
    }
    ~WsClient() override { close(); }

    int my_id() const override { return _my_id; }
    bool is_host() const override { return false; }
    std::vector<int> peers() const override {
        // _my_id keeps its value after the link closes, so both have to be tested.
        if (_link && _my_id != 0) return {PEER_HOST};
        return {};
    }

    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override {
        // The host is the only peer, so PEER_ALL and PEER_HOST mean the same here. Anything sent
        // before the id has arrived is dropped without notice.
        if (!_link || _my_id == 0 || (to != PEER_ALL && to != PEER_HOST) || !ws_sendable(channel, data))
            return;
        _link->packet(channel, mode == Delivery::RELIABLE, data);
    }

    void poll() override {
        if (!_link) return;
        const int64_t now = _clock.now_usec();
        // The stages are tested in order without else, so one poll can pass through several. Each
        // test looks at _link again because the step before may have ended the connection.
        if (_stage == Stage::CONNECTING) _connect();
        if (_link && _stage == Stage::UPGRADING) _upgrade(now);
        if (_link && _stage == Stage::OPEN) _read(now);
        if (!_link) return;
        // Checked after reading, so an id that arrives in the same poll as the deadline still
        // wins.
        if (_my_id == 0 && now - _since >= static_cast<int64_t>(JOIN_SECONDS * 1e6))
            return _fail(WS_CLOSE_NORMAL, JoinRefusal::NO_ANSWER);
        if (_my_id != 0 && now - _link->heard() >= SILENCE_USEC) return _lose(WS_CLOSE_NORMAL);
        if (_stage != Stage::CONNECTING && !_link->write()) _gone();
    }

    void flush() override {
        if (!_link || _stage != Stage::OPEN) return;
        _link->end_frame(_clock.now_usec());
        if (!_link->write()) _gone();
    }

    // Ends the connection from our side without emitting a signal, unlike _fail and _lose. Calling
    // it again does nothing.
    void close() override {
        if (!_link) return;
        _link->close(WS_CLOSE_NORMAL);
        _link.reset();
    }

  private:
    enum class Stage : uint8_t { CONNECTING, UPGRADING, OPEN };

    void _connect() {
        const TcpSocket::Io io = _link->socket().connected();
        if (io == TcpSocket::Io::WOULD_BLOCK) return;
        if (io == TcpSocket::Io::CLOSED) return _fail(WS_CLOSE_NORMAL, JoinRefusal::NO_ANSWER);
        const std::string request = ws_upgrade_request(_host, WS_PATH, _key);
        // Only queued here; the write at the end of the same poll() sends it.
        _link->raw({reinterpret_cast<const uint8_t*>(request.data()), request.size()});
        _stage = Stage::UPGRADING;
    }

    void _upgrade(int64_t now) {
        // The limit shrinks by what _answer already holds, so an answer arriving in pieces is
        // asked for up to max_head + 1 bytes in total.
        const TcpSocket::Io io = _link->socket().read(_answer, HttpLimits{}.max_head + 1 - _answer.size());
        const HttpParse p = parse_http_response(_answer);
        if (p.state == HttpParse::State::INCOMPLETE) {
            if (io == TcpSocket::Io::CLOSED) _fail(WS_CLOSE_NORMAL, JoinRefusal::NO_ANSWER);
            return;
        }
        if (p.state == HttpParse::State::FAILED || !ws_upgrade_accepted(p.head, _key))
            return _fail(WS_CLOSE_PROTOCOL, JoinRefusal::NO_ANSWER);
        // The host's first frames may arrive together with the end of the HTTP answer; those bytes
        // belong to the link and would be lost otherwise.
        _link->feed(std::span<const uint8_t>(_answer).subspan(p.consumed));
        _answer.clear();
        _stage = Stage::OPEN;
        // The first message after the upgrade is our protocol number; the host answers it with an
        // id or a close code.
        _link->reliable(WsOpcode::BINARY, ws_u32_bytes(_protocol));
        _link->heard_now(now);
        _read(now);
    }

    void _read(int64_t now) {
        using Kind = WsReader::Event::Kind;
        const bool open = _link->read(now);
        // Signal handlers run from _message may call close(), which empties _link, so it is tested
        // before each event.
        while (_link) {
            WsReader::Event e = _link->next();
            switch (e.kind) {
                case Kind::NONE:
                    // A closed socket is acted on only once the events already buffered are used
                    // up, so a close code or last packet sent just before still counts.
                    if (!open) _gone();
                    return;
                case Kind::PING:
                    _link->reliable(WsOpcode::PONG, e.payload);
                    break;
                case Kind::PONG:
                    break;
                case Kind::CLOSE:
                    // Before we are in, the host's close code tells why it turned us away.
                    if (_my_id == 0) return _fail(WS_CLOSE_NORMAL, ws_refusal(e.close_code));
                    return _lose(WS_CLOSE_NORMAL);
                case Kind::FAILED:
                    if (_my_id == 0) return _fail(e.close_code, JoinRefusal::NO_ANSWER);
                    return _lose(e.close_code);
                case Kind::MESSAGE:
                    if (e.opcode != WsOpcode::BINARY)
                        return _my_id == 0 ? _fail(WS_CLOSE_UNSUPPORTED, JoinRefusal::NO_ANSWER)
                                           : _lose(WS_CLOSE_UNSUPPORTED);
                    _message(e.payload);
                    break;
            }
        }
    }

    void _message(const std::vector<uint8_t>& m) {
        if (_my_id != 0) {
            // The first byte is the channel and the rest the payload. Empty messages and unknown
            // channels are skipped without ending the connection.
            if (!m.empty() && m[0] < TRANSPORT_CHANNELS)
                received.emit(PEER_HOST, m[0], std::span<const uint8_t>(m).subspan(1));
            return;
        }
        // Held in 64 bits so that a large unsigned id fails the range check instead of turning
        // negative. A message of the wrong length counts as id 0.
        const int64_t id = m.size() == WS_ID_BYTES ? int64_t{ws_read_u32(m)} : 0;
        if (id < PEER_ID_MIN || id > PEER_ID_MAX) return _fail(WS_CLOSE_PROTOCOL, JoinRefusal::NO_ANSWER);
        // Set before the signal, so handlers of connected can already call send() and see the host
        // in peers().
        _my_id = static_cast<int>(id);
        connected.emit();
    }

    // The socket ended without a word: a refusal before we were in, a lost host after.
    void _gone() {
        if (_my_id == 0) return _fail(WS_CLOSE_NORMAL, JoinRefusal::NO_ANSWER);
        _lose(WS_CLOSE_NORMAL);
    }

    void _fail(uint16_t code, JoinRefusal why) {
        // The link is gone before the signal goes out, so handlers see a closed transport and
        // later polls return at once without reporting a second ending.
        close_with(code);
        connection_failed.emit(why);
    }

    void _lose(uint16_t code) {
        close_with(code);
        host_lost.emit();
    }

    void close_with(uint16_t code) {
        if (!_link) return;
        _link->close(code);
        _link.reset();
    }

    // Held by reference, so the clock must outlive the transport.
    const Clock& _clock;
    std::string _host;
    uint32_t _protocol;
    int64_t _since;
    std::optional<WsLink> _link;
    std::string _key;
    std::vector<uint8_t> _answer;
    Stage _stage = Stage::CONNECTING;
    int _my_id = 0;
};

}  // namespace

std::unique_ptr<Transport> join_ws_host(const Clock& clock, const std::string& address, uint16_t port,
                                        uint32_t protocol) {
    TcpSocket socket = TcpSocket::connect(address, port);
    // Null covers only an immediate failure. A connect still under way gives a transport, and its
    // outcome comes later through the signals raised in poll().
    if (!socket.valid()) return nullptr;
    return std::make_unique<WsClient>(clock, std::move(socket), address + ":" + std::to_string(port),
                                      protocol);
}

}  // namespace tob
#endif
