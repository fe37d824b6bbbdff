#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/net/transport.h"

namespace tob {

class MemoryEndpoint;

// Several peers inside one process, for deterministic multi-peer tests. Packets wait in the network
// until their delivery time on the shared clock, then arrive at the receiver's next poll in the order
// they were sent. Unreliable packets may be lost, delayed by jitter and so reordered, all drawn from
// the seed; reliable packets are never lost and never overtake each other. Like ENet, endpoints keep
// an idle link alive and drop a peer that has been silent for TRANSPORT_SILENCE_LIMIT.
class MemoryNetwork final : public TransportFactory {
  public:
    struct Conditions {
        double delay = 0.0;   // one-way seconds
        double jitter = 0.0;  // extra random seconds for unreliable packets
        double loss = 0.0;    // chance that an unreliable packet vanishes
        uint64_t seed = 1;
        bool cut = false;  // every packet vanishes, as if the cable were pulled
    };

    explicit MemoryNetwork(const Clock& clock);
    MemoryNetwork(const Clock& clock, Conditions conditions);
    ~MemoryNetwork() override;

    std::unique_ptr<Transport> host(uint16_t port, int max_clients, int& error,
                                    uint32_t protocol = 0) override;
    std::unique_ptr<Transport> join(const std::string& address, uint16_t port,
                                    uint32_t protocol = 0) override;

    void set_conditions(const Conditions& c) { _cond = c; }
    // Data packets sent so far.
    uint64_t packets_sent() const { return _packets_sent; }

    // Error code that host() reports for a port already taken (EADDRINUSE).
    static constexpr int ERROR_PORT_TAKEN = 98;

  private:
    friend class MemoryEndpoint;
    MemoryEndpoint* _endpoint(int serial) const;
    void _post(int from_serial, int to_serial, int kind, int channel, Delivery mode,
               std::span<const uint8_t> data);
    void _forget(int serial);

    const Clock& _clock;
    Conditions _cond;
    Pcg32 _rng;
    int _next_serial = 1;
    std::map<int, MemoryEndpoint*> _endpoints;                   // by serial
    std::map<uint16_t, int> _hosts;                              // port -> serial
    std::map<std::tuple<int, int, int>, int64_t> _reliable_due;  // (from, to, channel) -> last due
    uint64_t _seq = 0;
    uint64_t _packets_sent = 0;
};

}  // namespace tob
