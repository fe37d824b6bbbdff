#include "game/shell/net_host_finder.h"

namespace game {

NetHostFinder::NetHostFinder(Net& net) : _net(net) {
    _net.hosts_updated.connect(_alive, [this] { hosts_updated.emit(); });
}

std::vector<FoundHost> NetHostFinder::found_hosts() const {
    std::vector<FoundHost> out;
    for (const auto& [address, host] : _net.found_hosts) out.push_back({address, host.name, host.count});
    return out;
}

}  // namespace game
