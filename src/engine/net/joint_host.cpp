/*
 * Makes several transports act as one host by passing calls to every part and re-emitting their
 * signals as its own. It keeps no table of which peer belongs to which part, so each part must
 * ignore ids it does not know.
 */
#include "engine/net/joint_host.h"

namespace tob {

JointHost::JointHost(std::vector<std::unique_ptr<Transport>> parts) : _parts(std::move(parts)) {
    for (auto& p : _parts) {
        p->peer_left.connect([this](int id) { peer_left.emit(id); });
        p->received.connect([this](int from, int channel, std::span<const uint8_t> data) {
            // A part may still deliver packets after a handler has closed the host; they stop
            // here, while peer_left still passes.
            if (!_closed) received.emit(from, channel, data);
        });
    }
}

std::vector<int> JointHost::peers() const {
    std::vector<int> out;
    for (const auto& p : _parts) {
        const std::vector<int> some = p->peers();
        out.insert(out.end(), some.begin(), some.end());
    }
    return out;
}

void JointHost::send(int to, int channel, Delivery mode, std::span<const uint8_t> data) {
    for (auto& p : _parts) p->send(to, channel, mode, data);
}

void JointHost::send_except(int except, int channel, Delivery mode, std::span<const uint8_t> data) {
    for (auto& p : _parts) p->send_except(except, channel, mode, data);
}

void JointHost::poll() {
    // Checked before each part, because a handler run by one part's poll may close the host.
    for (size_t i = 0; i < _parts.size() && !_closed; ++i) _parts[i]->poll();
}

void JointHost::flush() {
    for (auto& p : _parts) p->flush();
}

void JointHost::close() {
    _closed = true;
    for (auto& p : _parts) p->close();
}

void JointHost::disconnect(int peer) {
    for (auto& p : _parts) p->disconnect(peer);
}

}  // namespace tob
