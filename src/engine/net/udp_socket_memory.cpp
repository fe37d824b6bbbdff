/*
 * Imitates datagram sockets in memory: sends are recorded in a list, and receives drain a queue
 * that deliver() fills. The caller owns each socket while the network keeps a plain pointer to it,
 * so whichever is destroyed first clears the other's link.
 */
#include "engine/net/udp_socket_memory.h"

#include <algorithm>

namespace tob {

MemoryDatagramSocket::~MemoryDatagramSocket() {
    if (_net) _net->_forget(this);
}

std::vector<Datagram> MemoryDatagramSocket::receive_all() {
    std::vector<Datagram> out(_inbox.begin(), _inbox.end());
    _inbox.clear();
    return out;
}

SendResult MemoryDatagramSocket::send_to(const std::string& address, uint16_t port, std::string_view data) {
    if (room == 0) return SendResult::Busy;
    --room;
    sent.push_back({address, port, std::string(data)});
    return SendResult::Sent;
}

void MemoryDatagramSocket::deliver(const std::string& address, uint16_t port, std::string data) {
    _inbox.push_back({address, port, std::move(data)});
}

MemoryDatagramNetwork::~MemoryDatagramNetwork() {
    for (MemoryDatagramSocket* s : _open) s->_net = nullptr;
}

std::unique_ptr<DatagramSocket> MemoryDatagramNetwork::open(uint16_t port) {
    // With 49152 taken, the first open(0) gets 49153 and the next search starts at 49154.
    if (port == 0) {
        while (taken.count(_next_free) || socket(_next_free)) ++_next_free;
        port = _next_free++;
    } else if (taken.count(port)) {
        return nullptr;
    }
    // A named port already open here is not refused; both sockets are listed and socket() finds
    // the earlier one.
    auto s = std::make_unique<MemoryDatagramSocket>(this, port);
    _open.push_back(s.get());
    return s;
}

MemoryDatagramSocket* MemoryDatagramNetwork::socket(uint16_t port) const {
    auto it = std::find_if(_open.begin(), _open.end(), [port](auto* s) { return s->port() == port; });
    return it == _open.end() ? nullptr : *it;
}

void MemoryDatagramNetwork::_forget(MemoryDatagramSocket* s) {
    _open.erase(std::remove(_open.begin(), _open.end(), s), _open.end());
}

}  // namespace tob
