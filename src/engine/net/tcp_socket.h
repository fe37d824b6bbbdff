#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tob {

// A non-blocking TCP socket, closed when the object goes. Never waited on: every call returns at once.
class TcpSocket {
  public:
    TcpSocket() = default;
    explicit TcpSocket(int fd) : _fd(fd) {}
    ~TcpSocket() { close(); }
    TcpSocket(TcpSocket&& o) noexcept : _fd(o._fd) { o._fd = -1; }
    TcpSocket& operator=(TcpSocket&& o) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A listener on a numeric IPv4 address (empty: every interface); port 0 takes a free one. On
    // failure the socket is invalid and `error` holds the system's code.
    static TcpSocket listen(const std::string& address, uint16_t port, int& error);
    // Starts connecting to a numeric IPv4 address; invalid when the address cannot be used.
    static TcpSocket connect(const std::string& address, uint16_t port);

    bool valid() const { return _fd >= 0; }
    int fd() const { return _fd; }
    void close();
    uint16_t local_port() const;

    // Listener: the next waiting connection, or an invalid socket when none waits.
    TcpSocket accept() const;

    enum class Io : uint8_t { OK, WOULD_BLOCK, CLOSED };
    // Appends what has arrived, at most `max` bytes; CLOSED on end of stream or error.
    Io read(std::vector<uint8_t>& into, size_t max);
    // Writes what the socket takes now into `written`; CLOSED on error.
    Io write(std::span<const uint8_t> data, size_t& written);
    // A connecting socket: whether it is connected yet (WOULD_BLOCK while still trying).
    Io connected() const;
    // Limits what the kernel holds for us to send, so that "behind" is noticed while it still matters.
    void set_send_buffer(int bytes);

  private:
    int _fd = -1;
};

}  // namespace tob
