#include "engine/net/rpc.h"

#include <algorithm>
#include <stdexcept>

namespace tob {

CallBase::CallBase(CallTable& table, const CallSpec& spec) : _spec(spec) {
    table._calls.push_back(this);
}

std::string CallBase::describe() const {
    const auto n = [](auto v) { return std::to_string(static_cast<int>(v)); };
    return std::string(_spec.name) + "|" + n(_spec.delivery) + "|" + n(_spec.channel) + "|" +
           n(_spec.sender) + "|" + n(_spec.receiver) + "|" + n(_spec.call_local) + "|" + n(_spec.bundled) +
           "|" + std::to_string(_spec.per_second) + "|" + _describe_args();
}

void CallBase::_send(int to, const WireWriter& args) const {
    if (_rpc) _rpc->_send(_index, to, args);
}

CallTable::~CallTable() {
    if (_rpc) _rpc->_forget(*this);
}

Rpc::Rpc() = default;

Rpc::~Rpc() {
    set_transport(nullptr);
    for (CallTable* t : _tables) t->_rpc = nullptr;
    for (CallBase* c : _calls)
        if (c) c->_rpc = nullptr;
}

void Rpc::set_transport(Transport* t) {
    if (_transport) {
        _transport->received.disconnect(_received_conn);
        _transport->peer_left.disconnect(_left_conn);
    }
    _transport = t;
    _budget_used.clear();
    _bundles.clear();
    _buckets.clear();
    if (!_transport) return;
    _received_conn = _transport->received.connect(
        [this](int from, int channel, std::span<const uint8_t> data) { receive(from, channel, data); });
    // Ids are drawn afresh for every connection: what we kept for one that left would only pile up.
    _left_conn = _transport->peer_left.connect(
        [this](int id) { std::erase_if(_buckets, [id](const auto& e) { return e.first.first == id; }); });
}

bool fans_out_unbounded(const CallSpec& spec) {
    return spec.sender == CallSender::ANY && spec.receiver == CallReceiver::ALL && !(spec.per_second > 0.0);
}

void Rpc::add(CallTable& table) {
    assert(!table._rpc);
    for (const CallBase* c : table._calls)
        if (fans_out_unbounded(c->spec()))
            throw std::logic_error(std::string("call ") + c->spec().name +
                                   " goes from any client to everybody and needs a rate");
    table._rpc = this;
    _tables.push_back(&table);
    for (CallBase* c : table._calls) {
        c->_rpc = this;
        c->_index = static_cast<uint32_t>(_calls.size());
        _calls.push_back(c);
    }
}

void Rpc::_forget(const CallTable& table) {
    for (CallBase*& c : _calls)
        if (std::find(table._calls.begin(), table._calls.end(), c) != table._calls.end()) c = nullptr;
    std::erase(_tables, &table);
}

uint32_t Rpc::fingerprint() const {
    // FNV-1a: short, stable across builds and platforms, and ample for telling versions apart.
    uint32_t h = 2166136261u;
    const auto mix = [&h](std::string_view s) {
        for (char c : s) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
    };
    for (const CallBase* c : _calls) {
        mix(c ? c->describe() : "-");
        mix("\n");
    }
    return h;
}

bool Rpc::_within_rate(int peer, uint32_t call, double per_second) {
    return _buckets.try_emplace({peer, call}, per_second).first->second.take(_now);
}

void Rpc::poll(double now) {
    _now = now;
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
        if (_calls[i] && name == _calls[i]->spec().name) return static_cast<int>(i);
    return -1;
}

void Rpc::_drop(int peer, Drop why) {
    ++_dropped[peer][static_cast<size_t>(why)];
}

bool Rpc::_allowed(const CallSpec& spec, int sender, bool flag) const {
    if (is_host()) {
        // From a client: never a host's call, and marked for relaying exactly when it is for everybody.
        return sender != PEER_HOST && spec.sender == CallSender::ANY &&
               flag == (spec.receiver == CallReceiver::ALL);
    }
    // From the host: its own calls for us or for everybody, or a client's call to everybody passed on.
    if (flag) return spec.receiver == CallReceiver::ALL && spec.sender == CallSender::ANY;
    return spec.receiver != CallReceiver::HOST;
}

void Rpc::receive(int from, int channel, std::span<const uint8_t> data) {
    if (data.size() > MAX_MESSAGE) return _drop(from, Drop::OVERSIZED);
    WireReader r(data);
    if (r.varint() != BUNDLE || !r.ok()) return _receive_one(from, channel, data);
    if (is_host() || from != PEER_HOST) return _drop(from, Drop::NOT_ALLOWED);
    while (!r.at_end()) {
        const uint64_t n = r.varint();
        const std::span<const uint8_t> rest = r.rest();
        if (!r.ok() || n == 0 || n > rest.size()) return _drop(from, Drop::MALFORMED);
        const std::span<const uint8_t> message = rest.first(n);
        r = WireReader(rest.subspan(n));
        // A bundle inside a bundle is no call.
        WireReader inner(message);
        if (inner.varint() == BUNDLE) {
            _drop(from, Drop::UNKNOWN_CALL);
            continue;
        }
        _receive_one(from, channel, message);
    }
}

void Rpc::_receive_one(int from, int channel, std::span<const uint8_t> data) {
    Transport* const t = _transport;
    const bool host = is_host();
    // Only clients are rationed; what the host sends is the game itself.
    if (host && ++_budget_used[from] > BUDGET_PER_FRAME) return _drop(from, Drop::OVER_BUDGET);

    WireReader r(data);
    const uint64_t header = r.varint();
    const uint64_t index = header >> 1;
    const bool flag = header & 1;
    if (!r.ok() || index >= _calls.size() || !_calls[index]) return _drop(from, Drop::UNKNOWN_CALL);
    const CallBase& call = *_calls[index];
    const CallSpec& spec = call.spec();
    if (spec.channel != channel) return _drop(from, Drop::NOT_ALLOWED);

    int sender = from;
    if (!host && flag) {
        // Relayed by the host: the tag names a client, never the host itself.
        const uint32_t tag = r.u32();
        if (!r.ok() || tag < PEER_ID_MIN || tag > static_cast<uint32_t>(PEER_ID_MAX))
            return _drop(from, Drop::MALFORMED);
        sender = static_cast<int>(tag);
    }
    if (!_allowed(spec, sender, flag)) return _drop(from, Drop::NOT_ALLOWED);
    if (host && spec.per_second > 0.0 && !_within_rate(from, static_cast<uint32_t>(index), spec.per_second))
        return _drop(from, Drop::OVER_RATE);

    const std::span<const uint8_t> args = r.rest();
    WireReader ar(args);
    switch (call.run(sender, ar)) {
        case CallBase::Outcome::MALFORMED:
            return _drop(from, Drop::MALFORMED);
        case CallBase::Outcome::OUT_OF_RANGE:
            return _drop(from, Drop::OUT_OF_RANGE);
        case CallBase::Outcome::REFUSED:
            return _drop(from, Drop::REFUSED);
        case CallBase::Outcome::RAN:
            break;
    }

    // A handler may have left the game meanwhile; then there is nobody to relay to.
    if (host && spec.receiver == CallReceiver::ALL && t && t == _transport) {
        // Pass it on to every other client, tagged with who really sent it.
        WireWriter w;
        w.varint(header);
        w.u32(static_cast<uint32_t>(from));
        w.bytes(args);
        if (!spec.bundled) return t->send_except(from, spec.channel, spec.delivery, w.data());
        for (int peer : t->peers())
            if (peer != from) _bundle(peer, spec, w.data());
    }
}

void Rpc::_bundle(int peer, const CallSpec& spec, std::span<const uint8_t> message) {
    Bundle& b = _bundles[{peer, spec.channel}];
    WireWriter length;
    length.varint(message.size());
    // A full bundle leaves at once; the next one starts afresh.
    if (!b.data.data().empty() &&
        b.data.data().size() + length.data().size() + message.size() > BUNDLE_LIMIT) {
        _transport->send(peer, spec.channel, b.delivery, b.data.data());
        b.data = WireWriter();
    }
    if (b.data.data().empty()) b.data.varint(BUNDLE);
    b.delivery = spec.delivery;
    b.data.bytes(length.data());
    b.data.bytes(message);
}

void Rpc::send_bundles() {
    if (_transport)
        for (auto& [to, b] : _bundles)
            if (!b.data.data().empty()) _transport->send(to.first, to.second, b.delivery, b.data.data());
    _bundles.clear();
}

void Rpc::_run_local(uint32_t call, const WireWriter& args) {
    WireReader r(args.data());
    _calls[call]->run(my_id(), r);
}

void Rpc::_send(uint32_t call, int to, const WireWriter& args) {
    const CallSpec& spec = _calls[call]->spec();
    const bool host = is_host();
    // Only the host speaks for the host.
    if (spec.sender == CallSender::HOST && !host) return;
    if (to == my_id()) return _run_local(call, args);
    // Clients reach everybody through the host; they cannot address another client directly.
    if (_transport && (host || to == PEER_ALL || to == PEER_HOST)) {
        WireWriter w;
        w.varint(static_cast<uint64_t>(call) << 1 | (!host && to == PEER_ALL ? 1 : 0));
        w.bytes(args.data());
        if (host && spec.bundled) {
            for (int peer : _transport->peers())
                if (to == PEER_ALL || to == peer) _bundle(peer, spec, w.data());
        } else {
            _transport->send(host ? to : PEER_HOST, spec.channel, spec.delivery, w.data());
        }
    }
    // Sent before it runs here, so whatever the local run sends in turn arrives after it.
    if (to == PEER_ALL && spec.call_local) _run_local(call, args);
}

}  // namespace tob
