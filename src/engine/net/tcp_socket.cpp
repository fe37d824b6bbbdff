/*
 * Wraps non-blocking IPv4 sockets so that a descriptor has one owner and system results become a
 * few outcomes. When setup fails in listen or connect, the local object closes the descriptor on
 * return. A connecting socket can be polled through connected until it answers OK; read and write
 * then move bytes.
 */
#include "engine/net/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tob {

namespace {

constexpr int LISTEN_BACKLOG = 256;

bool ipv4(const std::string& address, uint16_t port, sockaddr_in& out) {
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    if (address.empty()) {
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return ::inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

// Small messages leave at once: a state waiting for Nagle's timer would be a late state.
void no_delay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// EINTR counts as "try later" too, so an interrupted call does not end the connection.
bool again(int e) {
    return e == EAGAIN || e == EWOULDBLOCK || e == EINTR;
}

}  // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& o) noexcept {
    if (this != &o) {
        // Releases the descriptor held so far, which would otherwise leak.
        close();
        _fd = o._fd;
        o._fd = -1;
    }
    return *this;
}

void TcpSocket::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

TcpSocket TcpSocket::listen(const std::string& address, uint16_t port, int& error) {
    sockaddr_in at;
    if (!ipv4(address, port, at)) {
        error = EINVAL;
        return {};
    }
    TcpSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) {
        error = errno;
        return {};
    }
    const int one = 1;
    ::setsockopt(s._fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(s._fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(s._fd, LISTEN_BACKLOG) != 0) {
        // Read before s is destroyed, because closing the descriptor may overwrite errno.
        error = errno;
        return {};
    }
    return s;
}

TcpSocket TcpSocket::connect(const std::string& address, uint16_t port) {
    sockaddr_in at;
    if (address.empty() || !ipv4(address, port, at)) return {};
    TcpSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) return {};
    no_delay(s._fd);
    // EINPROGRESS is the normal answer of a non-blocking connect; connected() tells the outcome
    // later.
    if (::connect(s._fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 && errno != EINPROGRESS) return {};
    return s;
}

// Asks the kernel, so a listener opened on port 0 learns its real port; 0 means failure.
uint16_t TcpSocket::local_port() const {
    sockaddr_in at{};
    socklen_t len = sizeof at;
    if (_fd < 0 || ::getsockname(_fd, reinterpret_cast<sockaddr*>(&at), &len) != 0) return 0;
    return ntohs(at.sin_port);
}

TcpSocket TcpSocket::accept() const {
    if (_fd < 0) return {};
    // On Linux an accepted socket does not inherit the listener's non-blocking flag, so it is
    // requested again.
    TcpSocket s(::accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (s.valid()) no_delay(s._fd);
    return s;
}

TcpSocket::Io TcpSocket::read(std::vector<uint8_t>& into, size_t max) {
    if (_fd < 0) return Io::CLOSED;
    const size_t old = into.size();
    // Receives in place, then shrinks to what came: 10 bytes held, max 100 and 30 received give
    // sizes 10, 110, 40. max must be above 0, or recv's 0 would read as end of stream.
    into.resize(old + max);
    const ssize_t n = ::recv(_fd, into.data() + old, max, 0);
    into.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) return Io::OK;
    if (n < 0 && again(errno)) return Io::WOULD_BLOCK;
    return Io::CLOSED;
}

TcpSocket::Io TcpSocket::write(std::span<const uint8_t> data, size_t& written) {
    written = 0;
    if (_fd < 0) return Io::CLOSED;
    while (written < data.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed could raise SIGPIPE
        // and end the process.
        const ssize_t n = ::send(_fd, data.data() + written, data.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        // written keeps the partial count, so a caller can resume from there.
        if (n < 0 && again(errno)) return Io::WOULD_BLOCK;
        return Io::CLOSED;
    }
    return Io::OK;
}

TcpSocket::Io TcpSocket::connected() const {
    if (_fd < 0) return Io::CLOSED;
    int err = 0;
    socklen_t len = sizeof err;
    // A failed connect leaves its error here; zero can also mean still trying, which getpeername
    // settles.
    if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return Io::CLOSED;
    sockaddr_in peer{};
    socklen_t plen = sizeof peer;
    if (::getpeername(_fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0) return Io::OK;
    return errno == ENOTCONN ? Io::WOULD_BLOCK : Io::CLOSED;
}

void TcpSocket::set_send_buffer(int bytes) {
    if (_fd >= 0) ::setsockopt(_fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

}  // namespace tob
