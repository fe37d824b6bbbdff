/*
 * Sends and receives UDP datagrams over IPv4 through the operating system and lists the device's
 * own IPv4 addresses. UdpNetwork::open creates and binds a descriptor, then hands it to a
 * UdpSocket, which owns it and closes it on destruction. Neither receiving nor sending waits: the
 * caller polls, and an empty queue gives an empty list while a full send buffer gives Busy.
 */
#include "engine/net/udp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tob {

namespace {

// Longer datagrams are nobody's we talk to; they arrive cut short and are dropped.
constexpr size_t MAX_DATAGRAM = 2048;
// A flood must not hold the frame: what is left waits for the next call.
constexpr int MAX_PER_RECEIVE = 1024;

std::string dotted(const sockaddr* sa) {
    if (!sa || sa->sa_family != AF_INET) return "";
    char buf[INET_ADDRSTRLEN];
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    return inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf) ? buf : "";
}

class UdpSocket final : public DatagramSocket {
  public:
    UdpSocket(int fd, uint16_t port) : _fd(fd), _port(port) {}
    ~UdpSocket() override { ::close(_fd); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    std::vector<Datagram> receive_all() override {
        std::vector<Datagram> out;
        char buf[MAX_DATAGRAM];
        for (int i = 0; i < MAX_PER_RECEIVE; ++i) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            // MSG_TRUNC makes the call return the datagram's real length even when the buffer held
            // less. A 3000-byte datagram thus gives 3000 > 2048 and is skipped below instead of
            // passing for a whole one.
            const ssize_t n = ::recvfrom(_fd, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &len);
            // Any error ends the round, an empty queue being the usual one, and what was gathered
            // so far is still returned. A zero-length datagram gives 0, not an error, and is kept
            // with empty data.
            if (n < 0) break;
            if (static_cast<size_t>(n) > sizeof buf) continue;
            out.push_back({dotted(reinterpret_cast<sockaddr*>(&from)), ntohs(from.sin_port),
                           std::string(buf, static_cast<size_t>(n))});
        }
        return out;
    }

    SendResult send_to(const std::string& address, uint16_t port, std::string_view data) override {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        // Only numeric addresses parse; a host name ends here as Failed, with no lookup that could
        // block.
        if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return SendResult::Failed;
        const ssize_t n = ::sendto(_fd, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (n == static_cast<ssize_t>(data.size())) return SendResult::Sent;
        // errno means something only after a failed call, so n < 0 is tested first.
        const bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS);
        return full ? SendResult::Busy : SendResult::Failed;
    }

    uint16_t port() const override { return _port; }

  private:
    int _fd;
    uint16_t _port;
};

}  // namespace

std::unique_ptr<DatagramSocket> UdpNetwork::open(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len = sizeof addr;
    // SO_REUSEADDR must be set before bind to have an effect on it. getsockname then overwrites
    // addr with what was really bound, so after a request for port 0 the port the system chose
    // reaches the UdpSocket.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<UdpSocket>(fd, ntohs(addr.sin_port));
}

std::vector<InterfaceAddress> local_ipv4s() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
        // The broadcast pointer shares its storage with the peer address of a point-to-point link,
        // so the flag has to confirm which one it is.
        const bool has_broadcast = (a->ifa_flags & IFF_BROADCAST) && a->ifa_broadaddr;
        out.push_back({a->ifa_name ? a->ifa_name : "", dotted(a->ifa_addr), dotted(a->ifa_netmask),
                       has_broadcast ? dotted(a->ifa_broadaddr) : ""});
    }
    ::freeifaddrs(list);
    return out;
}

}  // namespace tob
