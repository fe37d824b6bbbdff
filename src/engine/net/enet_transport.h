#pragma once
#include <memory>
#include <string>

#include "engine/net/peer_seats.h"
#include "engine/net/transport.h"

namespace tob {

// The real transport: ENet over UDP. Hosts bind `bind_address` (every interface by default; tests
// use loopback) and accept at most the clients they are made for; both ends checksum every datagram,
// cap packets at TRANSPORT_MAX_PACKET and drop a peer that has sent nothing for
// TRANSPORT_SILENCE_LIMIT.
class EnetNetwork final : public TransportFactory {
  public:
    EnetNetwork();
    ~EnetNetwork() override;
    EnetNetwork(const EnetNetwork&) = delete;
    EnetNetwork& operator=(const EnetNetwork&) = delete;

    std::string bind_address;  // empty: every interface

    // Fails with the system's error code (EADDRINUSE when another host holds the port).
    std::unique_ptr<Transport> host(uint16_t port, int max_clients, int& error,
                                    uint32_t protocol = 0) override;
    // A host whose clients take their places from `seats`, shared with another listener.
    std::unique_ptr<Transport> host_sharing(uint16_t port, std::shared_ptr<PeerSeats> seats, int& error,
                                            uint32_t protocol);
    // Takes numeric addresses only, so joining never blocks on a name lookup. The protocol travels in
    // ENet's connect request; a refusal's reason in its disconnect.
    std::unique_ptr<Transport> join(const std::string& address, uint16_t port,
                                    uint32_t protocol = 0) override;

    bool ready() const { return _ready; }

  private:
    bool _ready = false;
};

}  // namespace tob
