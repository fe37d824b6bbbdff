#pragma once
#include <vector>

#include "engine/core/signal.h"
#include "game/session/net_discovery.h"
#include "game/ui/host_finder.h"

namespace game {

// Hands the join dialog the hosts that discovery finds, in address order.
class NetHostFinder final : public HostFinder {
  public:
    explicit NetHostFinder(Discovery& discovery);

    void start_discovery() override { _discovery.start_scan(); }
    void stop_discovery() override { _discovery.stop(); }
    std::vector<FoundHost> found_hosts() const override;

  private:
    Discovery& _discovery;
    // Discovery may go first; the relay then falls silent.
    tob::Lifetime _alive = std::make_shared<const bool>(true);
};

}  // namespace game
