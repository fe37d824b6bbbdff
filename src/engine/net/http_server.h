#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/http_head.h"
#include "engine/net/http_site.h"
#include "engine/net/tcp_socket.h"

namespace tob {

// A small HTTP/1.1 server for a site's fixed entries, polled once a frame, never waited on. One
// request per connection. It holds few connections and none for long: a request head must arrive
// within a few seconds, an answer must keep moving, and when every place is taken a newcomer
// takes the oldest one still sending its request (or the oldest of all), so sockets left open by
// the hundred cannot keep an honest browser out.
class HttpServer {
  public:
    struct Limits {
        size_t max_connections = 32;
        double request_seconds = 5.0;  // from accepting a connection to its complete request head
        double stall_seconds = 10.0;   // most time an answer may go without a byte taken
        HttpLimits head;
    };
    // Takes a connection whose request asked for the WebSocket path, with the bytes to send first
    // (the 101 answer) and any bytes that came after the request head.
    using Upgrade =
        std::function<void(TcpSocket&&, std::vector<uint8_t> answer, std::vector<uint8_t> leftover)>;

    HttpServer(HttpSite& site, const Clock& clock, Limits limits);
    HttpServer(HttpSite& site, const Clock& clock) : HttpServer(site, clock, Limits{}) {}

    // Listens on a numeric address (empty: every interface). False with the system's error code.
    bool listen(const std::string& address, uint16_t port, int& error);
    uint16_t port() const { return _listener.local_port(); }
    // Requests for this path are WebSocket upgrades, handed to `upgrade`; without one they get 404.
    void set_upgrade(std::string path, Upgrade upgrade);

    void poll();
    // Closes the listener and every connection.
    void stop();
    size_t connections() const { return _connections.size(); }

  private:
    struct Connection {
        TcpSocket socket;
        int64_t since = 0;  // accepted, microseconds
        int64_t moved = 0;  // last byte of the answer taken
        bool answering = false;
        std::vector<uint8_t> in;
        std::string head;
        SharedBytes body;
        size_t sent = 0;  // of head and body together
    };
    void _accept();
    // False once the connection is done with.
    bool _read(Connection& c, int64_t now);
    bool _write(Connection& c, int64_t now);
    void _answer(Connection& c, HttpAnswer a, int64_t now);
    // Whether the request went to the upgrade (the connection is then no longer ours).
    bool _route(Connection& c, const HttpParse& p, int64_t now);

    HttpSite& _site;
    const Clock& _clock;
    Limits _limits;
    TcpSocket _listener;
    std::list<Connection> _connections;  // oldest first
    std::string _upgrade_path;
    Upgrade _upgrade;
};

}  // namespace tob
