/*
 * Joins a host from a browser through Emscripten's WebSocket calls; in other builds nothing here
 * is compiled. The static callbacks queue events, and poll() takes them in order: the opening is
 * answered with the protocol number, the host's first message gives this client its id, and later
 * messages are passed on as packets. While the id is 0 the join is still under way, which decides
 * whether an ending is reported as connection_failed or host_lost. Timeouts are checked only in
 * poll() and keepalives only in flush(), so both must be called regularly.
 */
#ifdef __EMSCRIPTEN__
#include <emscripten/websocket.h>

#include <deque>

#include "engine/net/ws_client.h"
#include "engine/net/ws_frame.h"
#include "engine/net/ws_link.h"

namespace tob {

namespace {

constexpr double JOIN_SECONDS = 5.0;
constexpr int64_t SILENCE_USEC = static_cast<int64_t>(TRANSPORT_SILENCE_LIMIT * 1e6);
constexpr int64_t KEEPALIVE_USEC = static_cast<int64_t>(WS_KEEPALIVE_SECONDS * 1e6);

// The browser's WebSocket: it frames, masks and answers pings itself. Its callbacks run between our
// frames and only note what happened; poll() hands it on, as every transport does.
class WebWsClient final : public Transport {
  public:
    // The callbacks are given `this`, so the object has to stay at one address while the socket
    // lives. If the browser refuses to create the socket, the constructor returns early and
    // valid() is false, which join_ws_host turns into null.
    WebWsClient(const Clock& clock, const std::string& url, uint32_t protocol)
        : _clock(clock), _protocol(protocol), _since(clock.now_usec()), _sent(_since) {
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        attributes.protocols = nullptr;
        attributes.createOnMainThread = EM_TRUE;
        _socket = emscripten_websocket_new(&attributes);
        if (_socket <= 0) return;
        emscripten_websocket_set_onopen_callback(_socket, this, &WebWsClient::_on_open);
        emscripten_websocket_set_onmessage_callback(_socket, this, &WebWsClient::_on_message);
        emscripten_websocket_set_onclose_callback(_socket, this, &WebWsClient::_on_close);
        emscripten_websocket_set_onerror_callback(_socket, this, &WebWsClient::_on_error);
    }
    ~WebWsClient() override { close(); }

    bool valid() const { return _socket > 0; }
    int my_id() const override { return _my_id; }
    bool is_host() const override { return false; }
    std::vector<int> peers() const override {
        if (_socket > 0 && _my_id != 0) return {PEER_HOST};
        return {};
    }

    // A client can reach only the host, so any other target is dropped, as is whatever is sent
    // before the id has come. The delivery mode is ignored because a WebSocket delivers everything
    // in order.
    void send(int to, int channel, Delivery, std::span<const uint8_t> data) override {
        if (_socket <= 0 || _my_id == 0 || (to != PEER_ALL && to != PEER_HOST) || !ws_sendable(channel, data))
            return;
        _send(ws_message(channel, data));
    }

    void poll() override {
        // The socket is tested again on each round because handling an event may close it. The
        // event is moved out of the queue first, since close() clears the queue while the handler
        // may still be using the event.
        while (_socket > 0 && !_events.empty()) {
            Event e = std::move(_events.front());
            _events.pop_front();
            _handle(e);
        }
        if (_socket <= 0) return;
        const int64_t now = _clock.now_usec();
        // Counted from construction, so connecting, the hello and the host's answer share one
        // limit of 5,000,000 microseconds.
        if (_my_id == 0 && now - _since >= static_cast<int64_t>(JOIN_SECONDS * 1e6))
            return _fail(JoinRefusal::NO_ANSWER);
        // _heard starts at 0 but is set by the message that brings the id, so it holds a real time
        // whenever this test reaches it.
        if (_my_id != 0 && now - _heard >= SILENCE_USEC) {
            close();
            host_lost.emit();
        }
    }

    void flush() override {
        // An empty message serves as keepalive. _send() renews _sent for packets too, so one goes
        // out only after a quiet stretch.
        if (_socket > 0 && _my_id != 0 && _clock.now_usec() - _sent >= KEEPALIVE_USEC) _send({});
    }

    // Safe to repeat, as the handle becomes 0 after the first call. It emits nothing itself;
    // callers that must report the ending do so afterwards, when peers() is already empty.
    void close() override {
        if (_socket <= 0) return;
        emscripten_websocket_close(_socket, WS_CLOSE_NORMAL, "");
        emscripten_websocket_delete(_socket);
        _socket = 0;
        _events.clear();
    }

  private:
    struct Event {
        enum class Kind : uint8_t { OPEN, MESSAGE, CLOSE } kind;
        std::vector<uint8_t> data;
        int code = 0;
    };

    void _send(std::span<const uint8_t> bytes) {
        emscripten_websocket_send_binary(_socket, const_cast<uint8_t*>(bytes.data()),
                                         static_cast<uint32_t>(bytes.size()));
        _sent = _clock.now_usec();
    }

    void _handle(const Event& e) {
        switch (e.kind) {
            case Event::Kind::OPEN: {
                _send(ws_u32_bytes(_protocol));
                break;
            }
            case Event::Kind::MESSAGE:
                // Any message counts as a sign of life, even an empty one, which is a keepalive
                // and is not passed on. Otherwise the first byte is the channel and the rest the
                // packet.
                _heard = _clock.now_usec();
                if (_my_id != 0) {
                    if (!e.data.empty() && e.data[0] < TRANSPORT_CHANNELS)
                        received.emit(PEER_HOST, e.data[0], std::span<const uint8_t>(e.data).subspan(1));
                } else {
                    _take_id(e.data);
                }
                break;
            case Event::Kind::CLOSE:
                // Before the id has come, the close code tells why the host refused. Both branches
                // close the socket and so empty the queue, which keeps an error followed by a
                // close from being reported twice.
                if (_my_id == 0) return _fail(ws_refusal(e.code));
                close();
                host_lost.emit();
                break;
        }
    }

    void _take_id(const std::vector<uint8_t>& m) {
        // Widened to 64 bits so that a large unsigned value stays positive and is caught by the
        // upper bound instead of turning into a negative id.
        const int64_t id = m.size() == WS_ID_BYTES ? int64_t{ws_read_u32(m)} : 0;
        if (id < PEER_ID_MIN || id > PEER_ID_MAX) return _fail(JoinRefusal::NO_ANSWER);
        _my_id = static_cast<int>(id);
        connected.emit();
    }

    void _fail(JoinRefusal why) {
        close();
        connection_failed.emit(why);
    }

    static EM_BOOL _on_open(int, const EmscriptenWebSocketOpenEvent*, void* self) {
        static_cast<WebWsClient*>(self)->_events.push_back({Event::Kind::OPEN, {}, 0});
        return EM_TRUE;
    }
    static EM_BOOL _on_message(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        auto* c = static_cast<WebWsClient*>(self);
        // The protocol uses binary messages only. A text message is queued as if the host had
        // closed with 1003, so it ends the connection through the same path as a real close.
        if (e->isText) {
            c->_events.push_back({Event::Kind::CLOSE, {}, WS_CLOSE_UNSUPPORTED});
        } else {
            // The bytes are copied because the event's buffer belongs to the callback, while
            // poll() reads them later.
            c->_events.push_back(
                {Event::Kind::MESSAGE, std::vector<uint8_t>(e->data, e->data + e->numBytes), 0});
        }
        return EM_TRUE;
    }
    static EM_BOOL _on_close(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        static_cast<WebWsClient*>(self)->_events.push_back({Event::Kind::CLOSE, {}, e->code});
        return EM_TRUE;
    }
    static EM_BOOL _on_error(int, const EmscriptenWebSocketErrorEvent*, void* self) {
        static_cast<WebWsClient*>(self)->_events.push_back({Event::Kind::CLOSE, {}, 0});
        return EM_TRUE;
    }

    const Clock& _clock;
    uint32_t _protocol;
    int64_t _since;
    int64_t _sent;
    int64_t _heard = 0;
    EMSCRIPTEN_WEBSOCKET_T _socket = 0;
    std::deque<Event> _events;
    int _my_id = 0;
};

}  // namespace

std::unique_ptr<Transport> join_ws_host(const Clock& clock, const std::string& address, uint16_t port,
                                        uint32_t protocol) {
    if (address.empty()) return nullptr;
    auto client = std::make_unique<WebWsClient>(
        clock, "ws://" + address + ":" + std::to_string(port) + WS_PATH, protocol);
    if (!client->valid()) return nullptr;
    return client;
}

}  // namespace tob
#endif
