#pragma once
#include <vector>

#include "engine/core/signal.h"
#include "game/session/net.h"
#include "game/ui/host_finder.h"

namespace game {

// Hands the join dialog the hosts that Net's discovery finds, in address order.
class NetHostFinder final : public HostFinder {
  public:
    explicit NetHostFinder(Net& net);

    void start_discovery() override { _net.start_discovery(); }
    void stop_discovery() override { _net.stop_discovery(); }
    std::vector<FoundHost> found_hosts() const override;

  private:
    Net& _net;
    // Net may go first; the relay then falls silent.
    tob::Lifetime _alive = std::make_shared<const bool>(true);
};

}  // namespace game
