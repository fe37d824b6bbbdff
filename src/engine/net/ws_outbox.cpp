/*
 * Queues encoded frames in one stream: latest() sets frames aside per channel while that stream is
 * unfinished, and wrote() moves them in once it is drained, after which they can no longer be
 * replaced.
 */
#include "engine/net/ws_outbox.h"

namespace tob {

void WsOutbox::reliable(std::span<const uint8_t> frame) {
    _stream.insert(_stream.end(), frame.begin(), frame.end());
}

void WsOutbox::latest(int channel, std::span<const uint8_t> frame) {
    if (!_behind()) return reliable(frame);
    Batch& b = _latest[static_cast<size_t>(channel)];
    if (b.frame != _frame) {
        b.bytes.clear();
        b.frame = _frame;
    }
    b.bytes.insert(b.bytes.end(), frame.begin(), frame.end());
}

void WsOutbox::wrote(size_t n) {
    _sent += n;
    if (_behind()) return;
    _stream.clear();
    _sent = 0;
    // Caught up: what waited in place of older messages goes next, channels in order.
    for (Batch& b : _latest) {
        _stream.insert(_stream.end(), b.bytes.begin(), b.bytes.end());
        b.bytes.clear();
        // _frame starts at 1, so 0 marks a batch that belongs to no frame.
        b.frame = 0;
    }
}

size_t WsOutbox::backlog() const {
    size_t n = _stream.size() - _sent;
    for (const Batch& b : _latest) n += b.bytes.size();
    return n;
}

}  // namespace tob
