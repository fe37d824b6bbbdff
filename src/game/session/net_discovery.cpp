// LAN host discovery: hosts answer queries on the discovery port; a player looking for a game asks
// every address of its local networks every two seconds and lists whoever answers.
#include <algorithm>
#include <set>

#include "game/session/net_discovery.h"

#include "game/session/discovery_wire.h"
#include "game/session/net.h"

namespace game {

namespace {

constexpr const char* LIMITED_BROADCAST = "255.255.255.255";
constexpr size_t MAX_WAITING_REPLIES = 1024;

}  // namespace

std::vector<std::string> Discovery::local_ipv4s() const {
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

Discovery::Discovery(Net& net) : _net(net) {
    name = "Discovery";
    net.hosting_started.connect(lifetime(), [this] { _start(HOST); });
    net.session_left.connect(lifetime(), [this] { stop(); });
}

void Discovery::start_scan() {
    _start(SCAN);
}

void Discovery::stop() {
    _socket.reset();
    _out.clear();
    _mode = OFF;
}

void Discovery::_start(Mode mode) {
    stop();
    _answers = tob::AskerBudget(ANSWERS_PER_SECOND, ALL_ANSWERS_PER_SECOND);
    _found_hosts.clear();
    if (!datagrams) return;
    // Hosts sit on the known port; a scanner takes any, the answers come back to it.
    _socket = datagrams->open(mode == HOST ? port : 0);
    if (!_socket) return;
    _mode = mode;
    _scan_timer = 0.0;
}

void Discovery::process(double dt) {
    tob::DatagramSocket* socket = _socket.get();
    if (!socket) return;
    bool changed = false;
    for (const tob::Datagram& d : socket->receive_all()) {
        if (_mode == HOST && is_discovery_query(d.data)) {
            _answers.ask(d.address, _net.local_time());
            _asked_from[d.address] = d.port;
        } else if (_mode == SCAN && is_discovery_reply(d.data)) {
            changed |= _on_reply(d.address, d.data);
        }
    }
    if (_mode == HOST) _answer();
    // Once a frame at most, however many replies came: the join dialog rebuilds its list each time.
    if (changed) hosts_updated.emit();
    // A handler of hosts_updated may have stopped or restarted discovery.
    if (_socket.get() != socket) return;
    if (_mode == SCAN) {
        _scan_timer -= dt;
        if (_scan_timer <= 0.0) {
            _scan_timer = SCAN_INTERVAL;
            _scan();
            const double now = _net.local_time();
            const size_t before = _found_hosts.size();
            std::erase_if(_found_hosts,
                          [now](const auto& entry) { return now - entry.second.seen > HOST_EXPIRY; });
            if (_found_hosts.size() != before) hosts_updated.emit();
        }
    }
    if (_socket.get() == socket) _send_out();
}

void Discovery::_send_out() {
    // A full buffer takes the rest at the next frame: nothing is lost and the frame never waits.
    while (!_out.empty()) {
        const tob::Datagram& d = _out.front();
        if (_socket->send_to(d.address, d.port, d.data) == tob::SendResult::Busy) return;
        _out.pop_front();
    }
}

void Discovery::_answer() {
    const std::string reply = discovery_reply(_net.host_name, _net.players.size());
    for (const std::string& address : _answers.answer(_net.local_time()))
        // A flood of queries while the buffer is full must not grow the queue without end.
        if (_out.size() < MAX_WAITING_REPLIES) _out.push_back({address, _asked_from[address], reply});
    _asked_from.clear();
}

bool Discovery::_on_local_network(const std::string& address) const {
    return std::any_of(_scan_prefixes.begin(), _scan_prefixes.end(),
                       [&](const std::string& prefix) { return address.starts_with(prefix); });
}

bool Discovery::_on_reply(const std::string& address, const std::string& text) {
    const double now = _net.local_time();
    auto it = _found_hosts.find(address);
    // Replies come only when asked; a source that answers more often than that is not heard.
    if (it != _found_hosts.end() && now - it->second.seen < REPLY_INTERVAL) return false;
    if (it == _found_hosts.end() && _found_hosts.size() >= MAX_FOUND_HOSTS) {
        // Full: a newcomer takes the place of the entry least worth keeping (off the networks we
        // scan first, then the one heard from longest ago), and only if it is not worth less itself.
        auto rank = [this](const auto& entry) {
            return std::pair(_on_local_network(entry.first), entry.second.seen);
        };
        auto worst = std::min_element(_found_hosts.begin(), _found_hosts.end(),
                                      [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        if (std::pair(_on_local_network(address), now) < rank(*worst)) return false;
        _found_hosts.erase(worst);
    }
    const DiscoveryReply reply = read_discovery_reply(text);
    FoundHostRecord& host = _found_hosts[address];
    host.name = reply.name;
    host.count = reply.count;
    host.seen = now;
    return true;
}

void Discovery::_scan() {
    std::vector<std::string> targets{LIMITED_BROADCAST};
    _scan_prefixes.clear();
    for (const std::string& ip : local_ipv4s()) {
        const std::string prefix = ip.substr(0, ip.rfind('.') + 1);
        if (!_scan_prefixes.insert(prefix).second) continue;
        targets.push_back(prefix + "255");
        for (int i = 1; i <= 254; ++i) targets.push_back(prefix + std::to_string(i));
    }
    // Queries of an earlier scan still waiting are this scan's own too.
    std::erase_if(_out, [](const tob::Datagram& d) { return is_discovery_query(d.data); });
    for (const std::string& target : targets) _out.push_back({target, port, std::string(DISCOVERY_QUERY)});
}

}  // namespace game
