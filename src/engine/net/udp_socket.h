#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tob {

// One UDP datagram: where it came from (or, once sent, where it went) and its bytes.
struct Datagram {
    std::string address;  // dotted IPv4
    uint16_t port = 0;
    std::string data;
};

// What became of a datagram handed to a socket.
enum class SendResult {
    Sent,
    Busy,    // the socket's buffer is full for now: the same datagram can go a little later
    Failed,  // it never will (not a numeric address, no route)
};

// A UDP socket that is polled, never waited on.
class DatagramSocket {
  public:
    virtual ~DatagramSocket() = default;
    // Everything that has arrived since the last call, oldest first.
    virtual std::vector<Datagram> receive_all() = 0;
    virtual SendResult send_to(const std::string& address, uint16_t port, std::string_view data) = 0;
    virtual uint16_t port() const = 0;
};

// An IPv4 address of one of this device's network interfaces.
struct InterfaceAddress {
    std::string interface;
    std::string address;
    std::string netmask;
    std::string broadcast;  // empty when the interface has none
};

// Where datagram sockets and the device's addresses come from; tests inject an in-memory one.
class DatagramNetwork {
  public:
    virtual ~DatagramNetwork() = default;
    // A socket on every interface at `port` (0: any free port), sharing the port with other programs
    // that allow it too, and allowed to broadcast. Null when the port cannot be bound.
    virtual std::unique_ptr<DatagramSocket> open(uint16_t port) = 0;
    virtual std::vector<InterfaceAddress> interfaces() const = 0;
};

// The device's IPv4 addresses on interfaces that are up, in the order the system lists them.
std::vector<InterfaceAddress> local_ipv4s();

// Real sockets.
class UdpNetwork final : public DatagramNetwork {
  public:
    std::unique_ptr<DatagramSocket> open(uint16_t port) override;
    std::vector<InterfaceAddress> interfaces() const override { return local_ipv4s(); }
};

}  // namespace tob
