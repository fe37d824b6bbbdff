#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/rate_limit.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/net/wire_record.h"

namespace tob {

enum class CallSender : uint8_t { HOST, ANY };

// Who a call is for: the host alone; everybody (a client's call goes to the host, which relays it to
// the other clients); or one peer that the host names (a client can only name the host).
enum class CallReceiver : uint8_t { HOST, ALL, ONE };

// Declared with named fields, in this order:
//   {.name = "_ping", .delivery = Delivery::UNRELIABLE, .channel = 2, .sender = CallSender::ANY,
//    .receiver = CallReceiver::HOST, .per_second = 10.0}
struct CallSpec {
    const char* name = "";
    Delivery delivery = Delivery::RELIABLE;
    int channel = 0;
    CallSender sender = CallSender::HOST;
    CallReceiver receiver = CallReceiver::HOST;
    bool call_local = false;  // a call to everybody also runs on its sender
    // What the host sends or relays of it waits per client for Rpc::send_bundles(), which puts
    // each client's share of the tick in one packet: one datagram per tick instead of one per call.
    bool bundled = false;
    // Most messages of this call the host handles from one client a second (a second's worth may come
    // at once); 0 for no limit beyond the frame budget. A call a client sends to everybody must have
    // one: Rpc::add refuses a table that lacks it.
    double per_second = 0.0;
};

// Whether a call lets any client make the host send to everybody, with no rate to bound it.
bool fans_out_unbounded(const CallSpec& spec);

// Why the layer refused a message; counted per peer.
enum class Drop : uint8_t {
    OVERSIZED,
    OVER_BUDGET,
    OVER_RATE,  // more of one call than its rate allows
    UNKNOWN_CALL,
    NOT_ALLOWED,   // wrong channel, sender or direction for the call
    MALFORMED,     // truncated, trailing bytes, broken encoding
    OUT_OF_RANGE,  // well formed, but a field outside its valid values
    REFUSED,       // the handler turned it down
    COUNT
};

class Rpc;
class CallTable;

// The part of a call that does not depend on its argument record.
class CallBase {
  public:
    CallBase(CallTable& table, const CallSpec& spec);
    virtual ~CallBase() = default;
    CallBase(const CallBase&) = delete;
    CallBase& operator=(const CallBase&) = delete;

    const CallSpec& spec() const { return _spec; }
    // Everything peers of one build share about this call: its delivery, channel, sender, receiver
    // and rate, and its argument record with each field's valid values.
    std::string describe() const;

    enum class Outcome : uint8_t { RAN, MALFORMED, OUT_OF_RANGE, REFUSED };
    // Decodes, checks and hands the arguments to the handler.
    virtual Outcome run(int from, WireReader& r) const = 0;

  protected:
    virtual std::string _describe_args() const = 0;
    void _send(int to, const WireWriter& args) const;

  private:
    friend class Rpc;
    CallSpec _spec;
    Rpc* _rpc = nullptr;
    uint32_t _index = 0;
};

// One module's remote calls, declared as members in wire order:
//
//   struct NetCalls : tob::CallTable {
//       tob::Call<Ping> ping{*this, {.name = "_ping", .delivery = Delivery::UNRELIABLE, .channel = 2,
//                                    .sender = CallSender::ANY, .receiver = CallReceiver::HOST,
//                                    .per_second = 10.0}};
//   };
class CallTable {
  public:
    CallTable() = default;
    ~CallTable();
    CallTable(const CallTable&) = delete;
    CallTable& operator=(const CallTable&) = delete;

    const std::vector<CallBase*>& calls() const { return _calls; }

  private:
    friend class CallBase;
    friend class Rpc;
    std::vector<CallBase*> _calls;
    Rpc* _rpc = nullptr;
};

template <WireRecord Args>
class Call final : public CallBase {
  public:
    using CallBase::CallBase;

    // The handler sees only arguments that passed the record's checks. It may return false to refuse
    // a message on grounds only it can judge; a refused call to everybody is not relayed.
    template <typename F>
    void on(F handler) {
        if constexpr (std::is_same_v<std::invoke_result_t<F, int, const Args&>, bool>) {
            _handler = std::move(handler);
        } else {
            _handler = [h = std::move(handler)](int from, const Args& a) {
                h(from, a);
                return true;
            };
        }
    }

    // To the host or to everybody, as the table says.
    void send(const Args& args = {}) const {
        assert(spec().receiver != CallReceiver::ONE);
        _send(spec().receiver == CallReceiver::HOST ? PEER_HOST : PEER_ALL, _encode(args));
    }
    // A call for one peer.
    void send_to(int peer, const Args& args = {}) const {
        assert(spec().receiver == CallReceiver::ONE);
        _send(peer, _encode(args));
    }

    Outcome run(int from, WireReader& r) const override {
        Args a{};
        get_record(r, a);
        if (!r.ok() || !r.at_end()) return Outcome::MALFORMED;
        if (!r.in_range()) return Outcome::OUT_OF_RANGE;
        if (_handler && !_handler(from, a)) return Outcome::REFUSED;
        return Outcome::RAN;
    }

  protected:
    std::string _describe_args() const override { return describe_record<Args>(); }

  private:
    static WireWriter _encode(const Args& args) {
        WireWriter w;
        put_record(w, args);
        return w;
    }

    std::function<bool(int, const Args&)> _handler;
};

// Remote calls over a transport. Framing: a varint header (call index << 1 | flag), then for a message
// relayed by the host the original sender's id as 4 bytes, then the arguments. From a client the flag
// marks a call to everybody (which the host relays); from the host it says a sender id follows.
// A bundle, from the host alone, is the header BUNDLE followed by messages, each after its length
// as a varint; each is handled, and dropped or not, as if it had come alone.
// Every peer adds the same tables in the same order, so call indices agree; the fingerprint tells
// builds that would not agree apart.
class Rpc {
  public:
    // Largest message we accept, and most messages one client may have us handle per frame.
    static constexpr size_t MAX_MESSAGE = 4096;
    static constexpr int BUDGET_PER_FRAME = 64;
    // A header no call has; and the size a bundle stays within, so that it travels in one datagram.
    static constexpr uint64_t BUNDLE = 0x3FFF;  // two bytes: FF 7F
    static constexpr size_t BUNDLE_LIMIT = 1100;

    Rpc();
    ~Rpc();
    Rpc(const Rpc&) = delete;
    Rpc& operator=(const Rpc&) = delete;

    // The transport stays owned by the caller and must outlive its use here.
    void set_transport(Transport* t);
    Transport* transport() const { return _transport; }
    int my_id() const { return _transport ? _transport->my_id() : PEER_HOST; }
    bool is_host() const { return !_transport || _transport->is_host(); }

    // Appends a table's calls to the wire order. The table may go first; its calls then fall silent.
    // Throws std::logic_error, adding nothing, for a table with a call that fans_out_unbounded():
    // one client could make the host send without end, so such a build must not start.
    void add(CallTable& table);
    // A hash of every call's description, in order.
    uint32_t fingerprint() const;

    // Starts a frame (fresh budgets) and handles everything that arrived; `now` is in seconds, for the
    // calls' rates.
    void poll(double now);
    // Host: sends what bundled calls gathered for each client since the last time, in the order it
    // was sent or relayed.
    void send_bundles();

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
    friend class CallBase;
    friend class CallTable;

    void _send(uint32_t call, int to, const WireWriter& args);
    void _receive_one(int from, int channel, std::span<const uint8_t> data);
    void _bundle(int peer, const CallSpec& spec, std::span<const uint8_t> message);
    void _run_local(uint32_t call, const WireWriter& args);
    void _drop(int peer, Drop why);
    void _forget(const CallTable& table);
    // Whether a message for `call` may arrive here from `sender`, relayed or not.
    bool _allowed(const CallSpec& spec, int sender, bool flag) const;
    bool _within_rate(int peer, uint32_t call, double per_second);

    Transport* _transport = nullptr;
    uint64_t _received_conn = 0;
    uint64_t _left_conn = 0;
    std::vector<CallBase*> _calls;  // null where a table has gone
    std::vector<CallTable*> _tables;
    std::map<int, int> _budget_used;
    double _now = 0.0;
    std::map<std::pair<int, uint32_t>, RateLimit> _buckets;  // by peer and call
    std::map<int, std::array<uint64_t, static_cast<size_t>(Drop::COUNT)>> _dropped;
    struct Bundle {
        Delivery delivery = Delivery::UNRELIABLE;
        WireWriter data;
    };
    std::map<std::pair<int, int>, Bundle> _bundles;  // by client and channel
};

}  // namespace tob
