#include "engine/net/rpc.h"

namespace tob {

Rpc::Rpc() = default;

Rpc::~Rpc() {
    set_transport(nullptr);
}

void Rpc::set_transport(Transport* t) {
    if (_transport) _transport->received.disconnect(_received_conn);
    _transport = t;
    _budget_used.clear();
    if (_transport)
        _received_conn = _transport->received.connect(
            [this](int from, int channel, std::span<const uint8_t> data) { receive(from, channel, data); });
}

void Rpc::poll() {
    _budget_used.clear();
    if (_transport) _transport->poll();
}

uint64_t Rpc::dropped(int peer, Drop why) const {
    auto it = _dropped.find(peer);
    return it == _dropped.end() ? 0 : it->second[static_cast<size_t>(why)];
}

uint64_t Rpc::dropped(int peer) const {
    uint64_t n = 0;
    for (size_t i = 0; i < static_cast<size_t>(Drop::COUNT); ++i) n += dropped(peer, static_cast<Drop>(i));
    return n;
}

uint64_t Rpc::dropped_total() const {
    uint64_t n = 0;
    for (auto& [peer, counts] : _dropped)
        for (uint64_t c : counts) n += c;
    return n;
}

int Rpc::call_index(std::string_view name) const {
    for (size_t i = 0; i < _calls.size(); ++i)
        if (name == _calls[i].spec.name) return static_cast<int>(i);
    return -1;
}

void Rpc::_drop(int peer, Drop why) {
    ++_dropped[peer][static_cast<size_t>(why)];
}

void Rpc::receive(int from, int channel, std::span<const uint8_t> data) {
    Transport* const t = _transport;
    const bool host = is_host();
    if (data.size() > MAX_MESSAGE) return _drop(from, Drop::OVERSIZED);
    // Only clients are rationed; what the host sends is the game itself.
    if (host && ++_budget_used[from] > BUDGET_PER_FRAME) return _drop(from, Drop::OVER_BUDGET);

    WireReader r(data);
    const uint64_t header = r.varint();
    const uint64_t index = header >> 1;
    const bool flag = header & 1;
    if (!r.ok() || index >= _calls.size()) return _drop(from, Drop::UNKNOWN_CALL);
    const Entry& e = _calls[index];
    if (e.spec.channel != channel) return _drop(from, Drop::NOT_ALLOWED);

    int sender = from;
    if (!host && flag) {
        // Relayed by the host: the tag names a client, never the host itself.
        const uint32_t tag = r.u32();
        if (!r.ok() || tag < PEER_ID_MIN || tag > static_cast<uint32_t>(PEER_ID_MAX))
            return _drop(from, Drop::MALFORMED);
        sender = static_cast<int>(tag);
    }
    if (e.spec.sender == CallSender::HOST && sender != PEER_HOST) return _drop(from, Drop::NOT_ALLOWED);

    const std::span<const uint8_t> args = r.rest();
    WireReader ar(args);
    if (!e.run(sender, ar)) return _drop(from, Drop::MALFORMED);

    // A handler may have left the game meanwhile; then there is nobody to relay to.
    if (host && flag && t && t == _transport) {
        // The call was well formed: pass it on to every other client, tagged with who really sent it.
        WireWriter w;
        w.varint(header);
        w.u32(static_cast<uint32_t>(from));
        w.bytes(args);
        t->send_except(from, e.spec.channel, e.spec.delivery, w.data());
    }
}

void Rpc::_run_local(uint32_t call, const WireWriter& args) {
    WireReader r(args.data());
    _calls[call].run(my_id(), r);
}

void Rpc::_send(uint32_t call, int to, const WireWriter& args) {
    const Entry& e = _calls[call];
    const int me = my_id();
    if (to == me) return _run_local(call, args);
    const bool host = is_host();
    // Clients reach everybody through the host; they cannot address another client directly.
    if (_transport && (host || to == PEER_ALL || to == PEER_HOST)) {
        WireWriter w;
        w.varint(static_cast<uint64_t>(call) << 1 | (!host && to == PEER_ALL ? 1 : 0));
        w.bytes(args.data());
        _transport->send(host ? to : PEER_HOST, e.spec.channel, e.spec.delivery, w.data());
    }
    // Sent before it runs here, so whatever the local run sends in turn arrives after it.
    if (to == PEER_ALL && e.spec.call_local) _run_local(call, args);
}

}  // namespace tob
