#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/rate_limit.h"
#include "engine/core/signal.h"
#include "engine/net/asker_budget.h"
#include "engine/net/udp_socket.h"

namespace game {

class Net;

// A host that answered a discovery query; `seen` is the local time of its last answer.
struct FoundHostRecord {
    std::string name;
    int count = 0;
    double seen = 0.0;
    bool operator==(const FoundHostRecord&) const = default;
};

// LAN host discovery, a node beside Net: while Net hosts it answers queries on the discovery port
// with the host's name and player count; while the join dialog is open it asks every address of
// the local networks every two seconds and lists whoever answers.
//
// Who calls whom: Discovery reads Net and hears its hosting_started and session_left signals;
// Net knows nothing of it. The join dialog starts and stops the scan (through NetHostFinder).
class Discovery : public tob::Node {
  public:
    static constexpr uint16_t PORT = 24691;
    static constexpr double SCAN_INTERVAL = 2.0;
    static constexpr double HOST_EXPIRY = 7.0;
    // The join dialog lists no more hosts than this, and hears each at most once in this long.
    static constexpr size_t MAX_FOUND_HOSTS = 32;
    static constexpr double REPLY_INTERVAL = 0.25;
    // Answers a host gives one address a second: a scanner asks every two seconds. And answers it
    // gives all askers together, those that ask least first, so that a flood from forged addresses
    // neither drowns a real scanner nor turns the host into a loudspeaker.
    static constexpr double ANSWERS_PER_SECOND = 4.0;
    static constexpr double ALL_ANSWERS_PER_SECOND = 128.0;
    enum Mode { OFF = 0, HOST = 1, SCAN = 2 };

    explicit Discovery(Net& net);

    // Port that hosts answer discovery queries on; tests move it off the default.
    uint16_t port = PORT;
    // Where discovery sockets and the device's addresses come from; without one discovery stays off.
    tob::DatagramNetwork* datagrams = nullptr;

    void start_scan();
    void stop();
    Mode mode() const { return _mode; }
    // Hosts found by the scan, by address.
    const std::map<std::string, FoundHostRecord>& found_hosts() const { return _found_hosts; }
    // The addresses other devices can reach this one at (no loopback, no link-local).
    std::vector<std::string> local_ipv4s() const;

    tob::Signal<> hosts_updated;

    void process(double dt) override;

  private:
    void _start(Mode mode);
    // True when the reply changed the found hosts.
    bool _on_reply(const std::string& address, const std::string& text);
    bool _on_local_network(const std::string& address) const;
    void _scan();
    // Answers this frame's askers, as many as the budget allows.
    void _answer();
    void _send_out();

    const Net& _net;
    std::unique_ptr<tob::DatagramSocket> _socket;
    // Datagrams waiting for room in the socket's send buffer, oldest first.
    std::deque<tob::Datagram> _out;
    Mode _mode = OFF;
    std::map<std::string, FoundHostRecord> _found_hosts;
    tob::AskerBudget _answers{ANSWERS_PER_SECOND, ALL_ANSWERS_PER_SECOND};
    std::map<std::string, uint16_t> _asked_from;  // this frame's askers: the port each asked from
    double _scan_timer = 0.0;
    // "a.b.c." of every network the last scan asked.
    std::set<std::string> _scan_prefixes;
};

}  // namespace game
