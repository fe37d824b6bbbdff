// LAN host discovery: hosts answer queries on the discovery port; a player looking for a game asks
// every address of its local networks every two seconds and lists whoever answers.
#include <algorithm>
#include <set>

#include "game/session/discovery_wire.h"
#include "game/session/net.h"

namespace game {

namespace {

constexpr const char* LIMITED_BROADCAST = "255.255.255.255";
constexpr size_t MAX_WAITING_REPLIES = 1024;

}  // namespace

std::vector<std::string> Net::local_ipv4s() const {
    std::vector<std::string> out;
    if (!datagrams) return out;
    for (const tob::InterfaceAddress& a : datagrams->interfaces()) {
        const std::string& ip = a.address;
        if (std::count(ip.begin(), ip.end(), '.') != 3) continue;
        if (ip.starts_with("127.") || ip.starts_with("169.254.")) continue;
        out.push_back(ip);
    }
    return out;
}

void Net::start_discovery() {
    _start_disc(DISC_SCAN);
}

void Net::stop_discovery() {
    _disc.reset();
    _disc_out.clear();
    _disc_mode = DISC_OFF;
}

void Net::_start_disc(int mode) {
    stop_discovery();
    _answered.clear();
    found_hosts.clear();
    if (!datagrams) return;
    // Hosts sit on the known port; a scanner takes any, the answers come back to it.
    _disc = datagrams->open(mode == DISC_HOST ? disc_port : 0);
    if (!_disc) return;
    _disc_mode = mode;
    _scan_timer = 0.0;
}

void Net::_poll_disc(double dt) {
    tob::DatagramSocket* socket = _disc.get();
    bool changed = false;
    for (const tob::Datagram& d : socket->receive_all()) {
        if (_disc_mode == DISC_HOST && is_discovery_query(d.data)) {
            if (!_may_answer(d.address)) continue;
            // A flood of queries while the buffer is full must not grow the queue without end.
            if (_disc_out.size() < MAX_WAITING_REPLIES)
                _disc_out.push_back({d.address, d.port, discovery_reply(host_name, players.size())});
        } else if (_disc_mode == DISC_SCAN && is_discovery_reply(d.data)) {
            changed |= _on_disc_reply(d.address, d.data);
        }
    }
    // Once a frame at most, however many replies came: the join dialog rebuilds its list each time.
    if (changed) hosts_updated.emit();
    // A handler of hosts_updated may have stopped or restarted discovery.
    if (_disc.get() != socket) return;
    if (_disc_mode == DISC_SCAN) {
        _scan_timer -= dt;
        if (_scan_timer <= 0.0) {
            _scan_timer = SCAN_INTERVAL;
            _scan();
            const double now = local_time();
            const size_t before = found_hosts.size();
            std::erase_if(found_hosts,
                          [now](const auto& entry) { return now - entry.second.seen > HOST_EXPIRY; });
            if (found_hosts.size() != before) hosts_updated.emit();
        }
    }
    if (_disc.get() == socket) _send_disc_out();
}

void Net::_send_disc_out() {
    // A full buffer takes the rest at the next frame: nothing is lost and the frame never waits.
    while (!_disc_out.empty()) {
        const tob::Datagram& d = _disc_out.front();
        if (_disc->send_to(d.address, d.port, d.data) == tob::SendResult::Busy) return;
        _disc_out.pop_front();
    }
}

bool Net::_may_answer(const std::string& address) {
    // A flood from many forged addresses must not grow this without end: the askers that have been
    // quiet for a second have nothing left to remember.
    constexpr size_t REMEMBERED = 256;
    const double now = local_time();
    if (_answered.size() >= REMEMBERED)
        std::erase_if(_answered, [now](const auto& e) { return e.second.full(now); });
    if (_answered.size() >= REMEMBERED) return false;
    return _answered.try_emplace(address, ANSWERS_PER_SECOND).first->second.take(now);
}

bool Net::_on_local_network(const std::string& address) const {
    return std::any_of(_scan_prefixes.begin(), _scan_prefixes.end(),
                       [&](const std::string& prefix) { return address.starts_with(prefix); });
}

bool Net::_on_disc_reply(const std::string& address, const std::string& text) {
    const double now = local_time();
    auto it = found_hosts.find(address);
    // Replies come only when asked; a source that answers more often than that is not heard.
    if (it != found_hosts.end() && now - it->second.seen < REPLY_INTERVAL) return false;
    if (it == found_hosts.end() && found_hosts.size() >= MAX_FOUND_HOSTS) {
        // Full: a newcomer takes the place of the entry least worth keeping (off the networks we
        // scan first, then the one heard from longest ago), and only if it is not worth less itself.
        auto rank = [this](const auto& entry) { return std::pair(_on_local_network(entry.first), entry.second.seen); };
        auto worst = std::min_element(found_hosts.begin(), found_hosts.end(),
                                      [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        if (std::pair(_on_local_network(address), now) < rank(*worst)) return false;
        found_hosts.erase(worst);
    }
    const DiscoveryReply reply = read_discovery_reply(text);
    FoundHostRecord& host = found_hosts[address];
    host.name = reply.name;
    host.count = reply.count;
    host.seen = now;
    return true;
}

void Net::_scan() {
    std::vector<std::string> targets{LIMITED_BROADCAST};
    _scan_prefixes.clear();
    for (const std::string& ip : local_ipv4s()) {
        const std::string prefix = ip.substr(0, ip.rfind('.') + 1);
        if (!_scan_prefixes.insert(prefix).second) continue;
        targets.push_back(prefix + "255");
        for (int i = 1; i <= 254; ++i) targets.push_back(prefix + std::to_string(i));
    }
    // Queries of an earlier scan still waiting are this scan's own too.
    std::erase_if(_disc_out, [](const tob::Datagram& d) { return is_discovery_query(d.data); });
    for (const std::string& target : targets) _disc_out.push_back({target, disc_port, std::string(DISCOVERY_QUERY)});
}

}  // namespace game
