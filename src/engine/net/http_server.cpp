/*
 * Serves a site from a list of connections, advancing each one a little per poll(). A connection
 * is either reading or answering: _read gathers the request head, _route picks the site's answer
 * or hands the socket to the upgrade, _answer stores the answer and flips the state, and _write
 * sends it, over later polls if need be. A step that returns false takes the connection off the
 * list. poll() does nothing until listen() has given it a valid listener.
 */
#include "engine/net/http_server.h"

#include <algorithm>

#include "engine/net/ws_handshake.h"

namespace tob {

namespace {

// Connections taken per poll; a burst beyond it waits in the kernel's queue for the next frames.
constexpr int ACCEPTS_PER_POLL = 64;
// Most bytes offered in one write call; _write loops, so this does not limit the answer.
constexpr size_t WRITE_CHUNK = 256 * 1024;
// Bytes of the site's files read or packed per frame: about a millisecond's work.
constexpr size_t PREPARE_PER_POLL = 64 * 1024;

int64_t usec(double seconds) {
    return static_cast<int64_t>(seconds * 1e6);
}

}  // namespace

HttpServer::HttpServer(HttpSite& site, const Clock& clock, Limits limits)
    : _site(site), _clock(clock), _limits(limits) {}

bool HttpServer::listen(const std::string& address, uint16_t port, int& error) {
    _listener = TcpSocket::listen(address, port, error);
    return _listener.valid();
}

void HttpServer::set_upgrade(std::string path, Upgrade upgrade) {
    _upgrade_path = std::move(path);
    _upgrade = std::move(upgrade);
}

void HttpServer::poll() {
    if (!_listener.valid()) return;
    _site.prepare(PREPARE_PER_POLL);
    _accept();
    const int64_t now = _clock.now_usec();
    for (auto it = _connections.begin(); it != _connections.end();) {
        Connection& c = *it;
        const bool keep = c.answering ? _write(c, now) : _read(c, now);
        it = keep ? std::next(it) : _connections.erase(it);
    }
}

void HttpServer::stop() {
    _listener.close();
    _connections.clear();
}

void HttpServer::_accept() {
    const int64_t now = _clock.now_usec();
    for (int i = 0; i < ACCEPTS_PER_POLL; ++i) {
        TcpSocket s = _listener.accept();
        if (!s.valid()) return;
        // Newcomers go at the back, so the first match from the front is the oldest. With 32
        // places taken and the first two answering, the third is dropped.
        if (_connections.size() >= _limits.max_connections) {
            auto victim = std::find_if(_connections.begin(), _connections.end(),
                                       [](const Connection& c) { return !c.answering; });
            _connections.erase(victim != _connections.end() ? victim : _connections.begin());
        }
        Connection& c = _connections.emplace_back();
        c.socket = std::move(s);
        c.since = now;
    }
}

bool HttpServer::_read(Connection& c, int64_t now) {
    // One byte more than the limit, so that a head that is too long shows as such instead of
    // filling the buffer exactly and looking unfinished.
    const size_t room = _limits.head.max_head + 1;
    TcpSocket::Io io = TcpSocket::Io::OK;
    while (c.in.size() < room && io == TcpSocket::Io::OK) io = c.socket.read(c.in, room - c.in.size());
    if (io == TcpSocket::Io::CLOSED) return false;
    const HttpParse p = parse_http_request(c.in, _limits.head);
    switch (p.state) {
        case HttpParse::State::INCOMPLETE:
            // Counted from the accept and not reset by new bytes, so a head trickling in gains no
            // time: at the default 5.0 it gets 408 once 5,000,000 microseconds have passed.
            if (now - c.since < usec(_limits.request_seconds)) return true;
            _answer(c, HttpSite::error(408), now);
            break;
        case HttpParse::State::FAILED:
            _answer(c, HttpSite::error(p.status), now);
            break;
        case HttpParse::State::COMPLETE:
            // The socket has been moved away, so nothing may be written here; false makes poll()
            // erase the empty connection.
            if (_route(c, p, now)) return false;
            break;
    }
    return _write(c, now);
}

bool HttpServer::_route(Connection& c, const HttpParse& p, int64_t now) {
    if (!_upgrade || http_path(p.head.start[1]) != _upgrade_path) {
        _answer(c, _site.answer(p.head), now);
        return false;
    }
    int status = 0;
    const std::string answer = ws_upgrade_answer(p.head, status);
    if (status != 0) {
        _answer(c, HttpSite::error(status), now);
        return false;
    }
    // A client may send frames right behind its head. They are already in our buffer, and would be
    // lost with it if not passed on.
    std::vector<uint8_t> leftover(c.in.begin() + static_cast<std::ptrdiff_t>(p.consumed), c.in.end());
    _upgrade(std::move(c.socket), std::vector<uint8_t>(answer.begin(), answer.end()), std::move(leftover));
    return true;
}

void HttpServer::_answer(Connection& c, HttpAnswer a, int64_t now) {
    c.answering = true;
    c.moved = now;
    c.in.clear();
    c.in.shrink_to_fit();
    c.head = std::move(a.head);
    c.body = std::move(a.body);
    c.sent = 0;
}

bool HttpServer::_write(Connection& c, int64_t now) {
    const size_t body_size = c.body ? c.body->size() : 0;
    for (;;) {
        std::span<const uint8_t> part;
        if (c.sent < c.head.size()) {
            part = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size())
                       .subspan(c.sent);
        } else if (c.sent < c.head.size() + body_size) {
            // `sent` runs on from head to body: with a head of 200 bytes and 500 sent, the body
            // continues at byte 300.
            part = std::span<const uint8_t>(*c.body).subspan(c.sent - c.head.size());
        } else {
            return false;  // all sent: the socket closes, and the kernel still delivers what it holds
        }
        part = part.first(std::min(part.size(), WRITE_CHUNK));
        size_t written = 0;
        const TcpSocket::Io io = c.socket.write(part, written);
        c.sent += written;
        // Any progress restarts the stall clock, so a slow but moving download is never cut off
        // for its total length.
        if (written > 0) c.moved = now;
        if (io == TcpSocket::Io::CLOSED) return false;
        if (io == TcpSocket::Io::WOULD_BLOCK) return now - c.moved < usec(_limits.stall_seconds);
    }
}

}  // namespace tob
