#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/net/transport.h"

namespace tob {

// A client that joins a WsHost over a WebSocket: in a browser through the browser's own WebSocket,
// elsewhere over a POSIX socket of ours. Null when the address cannot be used at all.
std::unique_ptr<Transport> join_ws_host(const Clock& clock, const std::string& address, uint16_t port,
                                        uint32_t protocol);

// What a host's close code says about a join that did not get through.
JoinRefusal ws_refusal(int close_code);

}  // namespace tob
