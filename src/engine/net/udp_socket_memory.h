#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/udp_socket.h"

namespace tob {

class MemoryDatagramNetwork;

// A socket that goes nowhere: a test hands it datagrams and reads what it sent.
class MemoryDatagramSocket final : public DatagramSocket {
  public:
    MemoryDatagramSocket(MemoryDatagramNetwork* net, uint16_t port) : _net(net), _port(port) {}
    ~MemoryDatagramSocket() override;
    MemoryDatagramSocket(const MemoryDatagramSocket&) = delete;
    MemoryDatagramSocket& operator=(const MemoryDatagramSocket&) = delete;

    std::vector<Datagram> receive_all() override;
    SendResult send_to(const std::string& address, uint16_t port, std::string_view data) override;
    uint16_t port() const override { return _port; }

    // Queues a datagram from `address`:`port` for the next receive_all().
    void deliver(const std::string& address, uint16_t port, std::string data);
    // Everything sent so far, addressed to where it went, oldest first.
    std::vector<Datagram> sent;
    // How many more datagrams fit in the send buffer; at 0 sends are refused as busy, as a real
    // socket's are while its buffer is full. A test refills it to let the buffer drain.
    size_t room = SIZE_MAX;

  private:
    friend class MemoryDatagramNetwork;
    MemoryDatagramNetwork* _net;
    uint16_t _port;
    std::deque<Datagram> _inbox;
};

class MemoryDatagramNetwork final : public DatagramNetwork {
  public:
    MemoryDatagramNetwork() = default;
    ~MemoryDatagramNetwork() override;
    MemoryDatagramNetwork(const MemoryDatagramNetwork&) = delete;
    MemoryDatagramNetwork& operator=(const MemoryDatagramNetwork&) = delete;

    std::unique_ptr<DatagramSocket> open(uint16_t port) override;
    std::vector<InterfaceAddress> interfaces() const override { return addresses; }

    // What interfaces() reports.
    std::vector<InterfaceAddress> addresses;
    // Ports that open() cannot bind, as if another program held them.
    std::set<uint16_t> taken;

    // The open socket bound to `port`, or null.
    MemoryDatagramSocket* socket(uint16_t port) const;
    std::vector<MemoryDatagramSocket*> sockets() const { return _open; }

    // First port handed out for open(0).
    static constexpr uint16_t FIRST_FREE_PORT = 49152;

  private:
    friend class MemoryDatagramSocket;
    void _forget(MemoryDatagramSocket* s);

    std::vector<MemoryDatagramSocket*> _open;
    uint16_t _next_free = FIRST_FREE_PORT;
};

}  // namespace tob
