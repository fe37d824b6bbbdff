#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace game {

// A host found on the local network, as the join dialog lists it.
struct FoundHost {
    std::string address;
    std::string name;
    int count = 1;
};

// Where the join dialog gets its hosts: discovery runs from start_discovery() until
// stop_discovery(), and hosts_updated is raised whenever the list changes.
class HostFinder {
  public:
    virtual ~HostFinder() = default;
    virtual void start_discovery() = 0;
    virtual void stop_discovery() = 0;
    virtual std::vector<FoundHost> found_hosts() const = 0;
    tob::Signal<> hosts_updated;
};

}  // namespace game
