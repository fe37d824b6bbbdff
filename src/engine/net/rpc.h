#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/net/wire_codec.h"

namespace tob {

enum class CallSender : uint8_t { HOST, ANY };

// One line of a module's call table.
struct CallSpec {
    const char* name;
    Delivery delivery;
    int channel;
    CallSender sender;
    bool call_local;  // also runs on the sender when addressed to everybody
};

// Why the layer refused a message; counted per peer.
enum class Drop : uint8_t { OVERSIZED, OVER_BUDGET, UNKNOWN_CALL, NOT_ALLOWED, MALFORMED, COUNT };

template <typename... A>
class RpcCall;

// Remote calls over a transport. Framing: a varint header (call index << 1 | flag), then for a message
// relayed by the host the original sender's id as 4 bytes, then the arguments. From a client the flag
// asks the host to relay the call to everybody; from the host it says a sender id follows.
// Every peer declares the same tables in the same order, so call indices agree.
class Rpc {
  public:
    // Largest message we accept, and most messages one client may have us handle per frame.
    static constexpr size_t MAX_MESSAGE = 4096;
    static constexpr int BUDGET_PER_FRAME = 64;

    Rpc();
    ~Rpc();
    Rpc(const Rpc&) = delete;
    Rpc& operator=(const Rpc&) = delete;

    // The transport stays owned by the caller and must outlive its use here.
    void set_transport(Transport* t);
    Transport* transport() const { return _transport; }
    int my_id() const { return _transport ? _transport->my_id() : PEER_HOST; }
    bool is_host() const { return !_transport || _transport->is_host(); }

    // Starts a frame (fresh budgets) and handles everything that arrived.
    void poll();

    template <typename... A, typename F>
    RpcCall<A...> declare(const CallSpec& spec, F handler) {
        using Tuple = std::tuple<std::decay_t<A>...>;
        Entry e{spec, [handler](int from, WireReader& r) {
                    Tuple args;
                    std::apply([&](auto&... x) { (wire_get(r, x), ...); }, args);
                    if (!r.ok() || !r.at_end()) return false;
                    return std::apply(
                        [&](auto&... x) {
                            // A handler that returns bool may refuse well-formed nonsense (and so
                            // stop it being relayed).
                            if constexpr (std::is_same_v<decltype(handler(from, x...)), bool>) {
                                return handler(from, x...);
                            } else {
                                handler(from, x...);
                                return true;
                            }
                        },
                        args);
                }};
        _calls.push_back(std::move(e));
        return RpcCall<A...>(this, static_cast<uint32_t>(_calls.size() - 1));
    }

    // Index of a declared call on the wire, -1 when there is none of that name.
    int call_index(std::string_view name) const;

    // Messages refused from a peer (by reason, or all reasons).
    uint64_t dropped(int peer, Drop why) const;
    uint64_t dropped(int peer) const;
    uint64_t dropped_total() const;

    // Handles one incoming message as if it had come from `from` on `channel`: the entry point of the
    // transport's packets, and of the fuzzer.
    void receive(int from, int channel, std::span<const uint8_t> data);

  private:
    template <typename... A>
    friend class RpcCall;

    struct Entry {
        CallSpec spec;
        std::function<bool(int, WireReader&)> run;
    };

    void _send(uint32_t call, int to, const WireWriter& args);
    void _run_local(uint32_t call, const WireWriter& args);
    void _drop(int peer, Drop why);

    Transport* _transport = nullptr;
    uint64_t _received_conn = 0;
    std::vector<Entry> _calls;
    std::map<int, int> _budget_used;
    std::map<int, std::array<uint64_t, static_cast<size_t>(Drop::COUNT)>> _dropped;
};

// A typed handle on a declared call.
template <typename... A>
class RpcCall {
  public:
    RpcCall() = default;
    RpcCall(Rpc* rpc, uint32_t index) : _rpc(rpc), _index(index) {}

    // Sends to one peer id or to PEER_ALL.
    void send(int to, const A&... args) const {
        WireWriter w;
        (wire_put(w, args), ...);
        _rpc->_send(_index, to, w);
    }

  private:
    Rpc* _rpc = nullptr;
    uint32_t _index = 0;
};

}  // namespace tob
