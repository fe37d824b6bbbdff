#pragma once
#include <memory>
#include <vector>

#include "engine/net/transport.h"

namespace tob {

// One host made of several listeners (say ENet for desktops and WebSockets for browsers) whose
// clients form one set of peers. The listeners must share their seats, so that ids never clash:
// a packet for one peer then goes to every listener, and only the one that knows the peer sends it.
class JointHost final : public Transport {
  public:
    explicit JointHost(std::vector<std::unique_ptr<Transport>> parts);

    int my_id() const override { return PEER_HOST; }
    bool is_host() const override { return true; }
    std::vector<int> peers() const override;
    void send(int to, int channel, Delivery mode, std::span<const uint8_t> data) override;
    void send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) override;
    void poll() override;
    void flush() override;
    void close() override;
    void disconnect(int peer) override;

    Transport& part(size_t i) { return *_parts.at(i); }

  private:
    std::vector<std::unique_ptr<Transport>> _parts;
    bool _closed = false;
};

}  // namespace tob
