#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/transport.h"

namespace tob {

// What one WebSocket end has yet to write, as encoded frames. The stream is reliable and ordered, so
// nothing is ever lost on the way; instead, while the socket is behind (bytes of an earlier frame
// still wait), the unreliable messages of a channel are not queued behind each other: the messages
// of the newest frame (everything given between two end_frame() calls) on that channel replace those
// of older frames. A frame's messages on a channel, say every pawn's state of one tick, thus stay
// together, and a slow reader gets the newest tick instead of an ever longer queue.
class WsOutbox {
  public:
    // A frame that must arrive, in order with every other.
    void reliable(std::span<const uint8_t> frame);
    // A frame that a newer frame's messages on `channel` may replace while the socket is behind.
    void latest(int channel, std::span<const uint8_t> frame);
    void end_frame() { ++_frame; }

    // The bytes to write next; wrote() takes off those the socket took.
    std::span<const uint8_t> pending() const { return std::span<const uint8_t>(_stream).subspan(_sent); }
    void wrote(size_t n);

    // Every byte waiting, replaceable ones included.
    size_t backlog() const;
    bool empty() const { return backlog() == 0; }

  private:
    struct Batch {
        uint64_t frame = 0;
        std::vector<uint8_t> bytes;
    };
    bool _behind() const { return _sent < _stream.size(); }

    std::vector<uint8_t> _stream;
    size_t _sent = 0;
    std::array<Batch, TRANSPORT_CHANNELS> _latest;
    uint64_t _frame = 1;
};

}  // namespace tob
