/*
 * Relays discovery's updates and copies its hosts into plain rows for the dialog.
 */
#include "game/shell/net_host_finder.h"

namespace game {

NetHostFinder::NetHostFinder(Discovery& discovery) : _discovery(discovery) {
    // Tied to `_alive`, so no update reaches a destroyed finder.
    _discovery.hosts_updated.connect(_alive, [this] { hosts_updated.emit(); });
}

std::vector<FoundHost> NetHostFinder::found_hosts() const {
    std::vector<FoundHost> out;
    for (const auto& [address, host] : _discovery.found_hosts())
        out.push_back({address, host.name, host.count});
    return out;
}

}  // namespace game
