/*
 * Checks the call layer's rules for who may send what to whom, and then the in-memory network
 * beneath it, all in one process on a fake clock. In the fixture a host and two clients exchange
 * calls through the same table, and time moves only when `pump` advances it and polls each of
 * them. Calls go out either through the table's members or as hand-written bytes through `raw`,
 * which skips the sender's own checks and so puts the receiver's to the test. Handlers log into
 * `Peer::heard`, while `Rpc::dropped` counts what was turned away by peer and reason, and the
 * tests compare the two. The fingerprint and table tests need no network, and the `MemoryNetwork`
 * tests use transports with no call layer above them.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/net/memory_transport.h"
#include "engine/net/rpc.h"

#include <algorithm>
#include <map>
#include <optional>

using namespace tob;

namespace {

// The narrow limits put the edges within easy reach: nine letters or the number 101 are already
// refused.
struct Said {
    std::string text;
    int n = 0;
    static auto fields() {
        return std::tuple{Field{"text", &Said::text, Text{8}}, Field{"n", &Said::n, Int{0, 100}}};
    }
};

// `from` is the sender as the call layer reports it to the handler, which for a relayed call is
// the first sender and not the host.
struct Heard {
    int from;
    std::string text;
    int n;
};

using D = Delivery;
using S = CallSender;
using R = CallReceiver;

// A small call table with one call of each kind.
struct TestCalls : CallTable {
    // A rate far beyond what the tests send, where only the other limits are under test.
    static constexpr double AMPLE = 1000.0;
    // Must stay the first call of the table: the hand-written bytes in the hostile cases address
    // it as index 0.
    Call<Said> say{*this, {.name = "say", .sender = S::ANY, .receiver = R::ALL, .per_second = AMPLE}};
    // The only call here with `call_local`, so the only one whose sender also runs its own
    // handler.
    Call<Said> order{*this, {.name = "order", .sender = S::HOST, .receiver = R::ALL, .call_local = true}};
    Call<Said> tell{*this, {.name = "tell", .sender = S::HOST, .receiver = R::ONE}};
    Call<Said> report{*this, {.name = "report", .sender = S::ANY, .receiver = R::HOST}};
    // The low rate is what the rate tests measure: two calls pass at once, then one more each half
    // second.
    Call<Said> shout{*this, {.name = "shout", .sender = S::ANY, .receiver = R::ALL, .per_second = 2.0}};
    // On the host a tick, its own or a relayed one, is held until `send_bundles`. A client's tick
    // reaches the host with no such call on the client's side.
    Call<Said> tick{*this,
                    {.name = "tick",
                     .delivery = D::UNRELIABLE_ORDERED,
                     .channel = 1,
                     .sender = S::ANY,
                     .receiver = R::ALL,
                     .bundled = true,
                     .per_second = AMPLE}};
};

// One peer's end: a transport, the call layer and the table, with what each call heard.
struct Peer {
    // Declared before `rpc`, which holds a raw pointer to it, so that it is destroyed after it.
    std::unique_ptr<Transport> t;
    Rpc rpc;
    TestCalls calls;
    std::map<std::string, std::vector<Heard>> heard;
    // Calls to "say" whose number is odd are turned down by the handler.
    bool refuse_odd = false;

    explicit Peer(std::unique_ptr<Transport> transport) : t(std::move(transport)) {
        rpc.set_transport(t.get());
        rpc.add(calls);
        // This handler returns a bool, and false refuses the call: the layer counts it as REFUSED
        // and the host does not relay it. The handlers below return nothing and so cannot refuse.
        calls.say.on([this](int from, const Said& s) {
            if (refuse_odd && s.n % 2) return false;
            heard["say"].push_back({from, s.text, s.n});
            return true;
        });
        for (Call<Said>* call : {&calls.order, &calls.tell, &calls.report, &calls.shout, &calls.tick})
            call->on([this, call](int from, const Said& s) {
                heard[call->spec().name].push_back({from, s.text, s.n});
            });
    }
    // Looking up a call nobody made adds an empty entry, which gives 0 and is why this cannot be
    // const.
    size_t count(const std::string& call) { return heard[call].size(); }
};

class RpcTest : public ::testing::Test {
  protected:
    // The joins finish only while polling, hence the pump before the ids are checked. An id of 0
    // means not joined.
    void SetUp() override {
        int err = 0;
        host = std::make_unique<Peer>(net.host(5000, 15, err));
        a = std::make_unique<Peer>(net.join("127.0.0.1", 5000));
        b = std::make_unique<Peer>(net.join("127.0.0.1", 5000));
        pump();
        ASSERT_NE(a->rpc.my_id(), 0);
        ASSERT_NE(b->rpc.my_id(), 0);
    }
    // Each frame is 1/60 s with one poll per peer, the host first. Tests of the frame budget and
    // the rate use `pump(1)` to count exact frames, while the default of three leaves room for a
    // call to reach the host and be relayed.
    void pump(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            clock.advance_sec(1.0 / 60);
            host->rpc.poll(clock.now_sec());
            a->rpc.poll(clock.now_sec());
            b->rpc.poll(clock.now_sec());
        }
    }
    // Bytes straight onto the wire, bypassing the sender's call layer.
    static void raw(Peer& from, int to, std::vector<uint8_t> bytes, int channel = 0) {
        // Sent reliably whatever the call itself declares, so that a message without effect was
        // turned away by the receiver and not lost on the way.
        from.t->send(to, channel, Delivery::RELIABLE, bytes);
    }
    // A call framed by hand: its header with the given flag, an optional relay tag, the arguments.
    static std::vector<uint8_t> framed(const Peer& p, const char* call, bool flag, const Said& args,
                                       std::optional<uint32_t> tag = {}) {
        WireWriter w;
        // The header is the call's index shifted left by one, with the flag in the lowest bit:
        // `say`, index 0, gives 1 with the flag and 0 without. From a client the flag asks the
        // host to relay the call. From the host it marks a relayed copy, whose sender tag follows.
        w.varint(static_cast<uint64_t>(p.rpc.call_index(call)) << 1 | (flag ? 1 : 0));
        if (tag) w.u32(*tag);
        // Writes values outside their ranges as they are, which the range tests depend on.
        put_record(w, args);
        return w.take();
    }

    // The network runs on this clock and the peers on the network, so this order has the peers
    // destroyed first.
    FakeClock clock;
    MemoryNetwork net{clock};
    std::unique_ptr<Peer> host, a, b;
};

TEST_F(RpcTest, ClientIdsAreDistinctAndInRange) {
    for (int id : {a->rpc.my_id(), b->rpc.my_id()}) {
        EXPECT_GE(id, PEER_ID_MIN);
        EXPECT_LE(id, PEER_ID_MAX);
    }
    EXPECT_NE(a->rpc.my_id(), b->rpc.my_id());
    EXPECT_EQ(host->rpc.my_id(), PEER_HOST);
}

TEST_F(RpcTest, ClientCallToAllIsRelayedTaggedWithTheRealSender) {
    a->calls.say.send({"hi", 5});
    pump();
    ASSERT_EQ(host->count("say"), 1u);
    EXPECT_EQ(host->heard["say"][0].from, a->rpc.my_id());
    ASSERT_EQ(b->count("say"), 1u);
    // The packet came from the host, yet the handler sees a's id, taken from the tag the host put
    // on the relayed copy.
    EXPECT_EQ(b->heard["say"][0].from, a->rpc.my_id());
    EXPECT_EQ(b->heard["say"][0].text, "hi");
    EXPECT_EQ(b->heard["say"][0].n, 5);
    EXPECT_EQ(a->count("say"), 0u);  // not a local call
}

TEST_F(RpcTest, HostCallToAllRunsLocallyWhenDeclaredSo) {
    host->calls.order.send({"go", 1});
    pump();
    for (Peer* p : {host.get(), a.get(), b.get()}) {
        ASSERT_EQ(p->count("order"), 1u);
        EXPECT_EQ(p->heard["order"][0].from, PEER_HOST);
    }
}

TEST_F(RpcTest, HostCallToOneClientReachesOnlyIt) {
    host->calls.tell.send_to(b->rpc.my_id(), {"you", 2});
    pump();
    EXPECT_EQ(a->count("tell"), 0u);
    ASSERT_EQ(b->count("tell"), 1u);
    EXPECT_EQ(b->heard["tell"][0].from, PEER_HOST);
}

TEST_F(RpcTest, CallForTheHostAloneIsNeverRelayed) {
    a->calls.report.send({"me", 3});
    pump();
    ASSERT_EQ(host->count("report"), 1u);
    EXPECT_EQ(host->heard["report"][0].from, a->rpc.my_id());
    // Asking the host to pass it on is refused, and so is the host's own copy sent to a client.
    raw(*a, PEER_HOST, framed(*a, "report", true, {"all", 4}));
    raw(*host, b->rpc.my_id(), framed(*host, "report", false, {"you", 4}));
    pump();
    // Still the one proper call from above: the hand-made one was not run on the host either.
    EXPECT_EQ(host->count("report"), 1u);
    EXPECT_EQ(b->count("report"), 0u);
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::NOT_ALLOWED), 1u);
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::NOT_ALLOWED), 1u);
}

TEST_F(RpcTest, HostOnlyCallFromAClientIsDroppedCountedAndNotRelayed) {
    a->calls.order.send({"mutiny", 9});  // a client's own layer does not even send it
    for (bool flag : {false, true}) raw(*a, PEER_HOST, framed(*a, "order", flag, {"mutiny", 9}));
    pump();
    EXPECT_EQ(host->count("order"), 0u);
    EXPECT_EQ(b->count("order"), 0u);
    EXPECT_EQ(a->count("order"), 0u);
    // One for each hand-made message. Had the ordinary `send` above reached the wire, this would
    // be 3.
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::NOT_ALLOWED), 2u);
}

TEST_F(RpcTest, ForgedSenderTagIsNotBelieved) {
    // Client a pretends the host sent "order" by writing a relay header with the host's id as tag.
    raw(*a, PEER_HOST, framed(*a, "order", true, {"fake", 1}, PEER_HOST));
    pump();
    EXPECT_EQ(host->count("order"), 0u);
    EXPECT_EQ(b->count("order"), 0u);
    // Asks for the total over all reasons, so the test does not fix which check catches the
    // forgery.
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id()), 1u);
}

TEST_F(RpcTest, RelayedCopyOfACallNotForEverybodyIsDroppedByClients) {
    // `tell` goes to one client and is never relayed, so a relayed copy contradicts its
    // declaration and is dropped even though it comes from the host.
    raw(*host, b->rpc.my_id(), framed(*host, "tell", true, {"x", 1}, static_cast<uint32_t>(a->rpc.my_id())));
    pump();
    EXPECT_EQ(b->count("tell"), 0u);
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::NOT_ALLOWED), 1u);
}

struct OutOfRangeCase {
    const char* what;
    Said args;
};

TEST_F(RpcTest, ArgumentsOutsideTheirRangesNeverReachAHandlerNorAreRelayed) {
    // Each case is just past one limit: 101 over 100, -1 under 0, nine letters where eight fit,
    // and a two-byte UTF-8 lead followed by a byte that cannot continue it.
    const OutOfRangeCase cases[] = {{"number above", {"a", 101}},
                                    {"number below", {"a", -1}},
                                    {"text too long", {"123456789", 1}},
                                    {"text not UTF-8", {"\xC3\x28", 1}}};
    for (const auto& c : cases) {
        raw(*a, PEER_HOST, framed(*a, "say", true, c.args));
        pump();
        EXPECT_EQ(host->count("say"), 0u) << c.what;
        EXPECT_EQ(b->count("say"), 0u) << c.what;
    }
    // Exactly one drop for each case, all for the same reason.
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::OUT_OF_RANGE), std::size(cases));
    a->calls.say.send({"가", 100});  // the edges pass
    pump();
    EXPECT_EQ(b->count("say"), 1u);
}

TEST_F(RpcTest, CallARefusingHandlerTurnsDownIsCountedAndNotRelayed) {
    // Only the host refuses. b would accept an odd number, so its absence there shows that the
    // host's refusal stopped the relay.
    host->refuse_odd = true;
    a->calls.say.send({"odd", 3});
    a->calls.say.send({"even", 4});
    pump();
    ASSERT_EQ(b->count("say"), 1u);
    EXPECT_EQ(b->heard["say"][0].n, 4);
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::REFUSED), 1u);
}

TEST_F(RpcTest, CallsOfATableThatIsGoneFallSilent) {
    auto extra = std::make_unique<TestCalls>();
    // From here b knows more calls than the others do, so the second table can be reached only by
    // a message framed by hand.
    b->rpc.add(*extra);
    // The same call in the second table.
    const int index = b->rpc.call_index("say") + static_cast<int>(b->calls.calls().size());
    ASSERT_EQ(b->rpc.call_index("say"), 0);
    extra->say.on([](int, const Said&) { ADD_FAILURE() << "ran after its table was gone"; });
    // Destroying the table silences its calls, but the index it had can still arrive from the wire
    // and must then count as unknown.
    extra.reset();
    WireWriter w;
    // With `say` at 0 and six calls in the first table, its twin in the second has index 6, so the
    // header is 12 with the flag clear.
    w.varint(static_cast<uint64_t>(index) << 1);
    put_record(w, Said{"x", 1});
    raw(*host, b->rpc.my_id(), w.take());
    pump();
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::UNKNOWN_CALL), 1u);
}

// One malformed or forbidden message, and the single reason it must be counted under.
struct Hostile {
    const char* what;
    std::vector<uint8_t> bytes;
    int channel;
    Drop why;
    // GoogleTest finds this by its name and prints the label in place of the raw bytes.
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }
};

class RpcHostile : public RpcTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(RpcHostile, IsDroppedAndCountedAgainstItsSender) {
    raw(*a, PEER_HOST, GetParam().bytes, GetParam().channel);
    pump();
    EXPECT_EQ(host->count("say"), 0u) << GetParam().what;
    EXPECT_EQ(b->count("say"), 0u) << GetParam().what;
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), GetParam().why), 1u) << GetParam().what;
    // A bad message is charged to the peer it came from and to nobody else.
    EXPECT_EQ(host->rpc.dropped(b->rpc.my_id()), 0u);
}

// Where `say` is addressed, its header comes first, then the text length, the text and the number.
// The truncated case announces two letters and brings one. The unknown call has index 9 where the
// table holds six. Adding calls to the table can turn that into a known one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RpcHostile,
    ::testing::Values(Hostile{"unknown call", {9 << 1}, 0, Drop::UNKNOWN_CALL},
                      Hostile{"empty", {}, 0, Drop::UNKNOWN_CALL},
                      Hostile{"truncated", {0 << 1 | 1, 2, 'h'}, 0, Drop::MALFORMED},
                      Hostile{"trailing garbage", {0 << 1 | 1, 1, 'h', 2, 0xEE}, 0, Drop::MALFORMED},
                      Hostile{"wrong channel", {0 << 1 | 1, 1, 'h', 2}, 1, Drop::NOT_ALLOWED},
                      Hostile{
                          "call to all without the relay flag", {0 << 1, 1, 'h', 2}, 0, Drop::NOT_ALLOWED},
                      Hostile{"oversized", std::vector<uint8_t>(Rpc::MAX_MESSAGE + 1, 0), 0, Drop::OVERSIZED},
                      Hostile{"a bundle, which only the host sends",
                              {0xFF, 0x7F, 4, 0 << 1 | 1, 1, 'h', 2},
                              0,
                              Drop::NOT_ALLOWED}));

// Joins text and number, so `{"h", 1}` becomes "h1", and one comparison covers sender, content and
// order.
std::vector<std::pair<int, std::string>> heard_ticks(Peer& p) {
    std::vector<std::pair<int, std::string>> out;
    for (const Heard& h : p.heard["tick"]) out.emplace_back(h.from, h.text + std::to_string(h.n));
    return out;
}

TEST_F(RpcTest, BundledCallsWaitForTheBundleAndReachEachClientInOnePacketInOrder) {
    host->calls.tick.send({"h", 1});
    a->calls.tick.send({"a", 2});
    a->calls.tick.send({"a", 3});
    // a's ticks reach the host before b sends its own, which fixes the order in which the host
    // queues them.
    pump(1);
    b->calls.tick.send({"b", 4});
    pump(2);
    // The two ticks from a and the one from b. The host's own is not among them, as `tick` does
    // not run locally.
    EXPECT_EQ(host->count("tick"), 3u);
    EXPECT_EQ(a->count("tick") + b->count("tick"), 0u);
    const uint64_t before = net.packets_sent();
    host->rpc.send_bundles();
    // One packet for each client, though a is due two calls and b three.
    EXPECT_EQ(net.packets_sent() - before, 2u);
    pump();
    const int A = a->rpc.my_id(), B = b->rpc.my_id();
    using Seen = std::vector<std::pair<int, std::string>>;
    // A client's own ticks are left out of its bundle, so each client gets a different one.
    EXPECT_EQ(heard_ticks(*a), (Seen{{PEER_HOST, "h1"}, {B, "b4"}}));
    EXPECT_EQ(heard_ticks(*b), (Seen{{PEER_HOST, "h1"}, {A, "a2"}, {A, "a3"}}));
    // Nothing is left to send twice.
    host->rpc.send_bundles();
    pump();
    EXPECT_EQ(b->count("tick"), 3u);
}

TEST_F(RpcTest, ABundleTooLargeForOneDatagramGoesAsSeveralInOrder) {
    const int n = 300;
    const uint64_t before = net.packets_sent();
    for (int i = 0; i < n; ++i) host->calls.tick.send({"abcdefgh", i % 100});
    host->rpc.send_bundles();
    const uint64_t packets = net.packets_sent() - before;
    // Each call takes at least 12 bytes: its length, the header, the text length, eight letters
    // and the number. That makes 3600 bytes for each of the two clients, and the division rounds
    // down to the full bundles they must fill.
    EXPECT_GE(packets, 2u * (n * 12 / Rpc::BUNDLE_LIMIT));
    pump();
    ASSERT_EQ(a->count("tick"), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(a->heard["tick"][i].n, i % 100);
}

TEST_F(RpcTest, EachMessageOfABundleIsJudgedAloneAndABrokenLengthEndsIt) {
    const std::vector<uint8_t> good = framed(*host, "order", false, {"x", 1});
    const std::vector<uint8_t> bad = framed(*host, "order", false, {"x", 101});  // out of range
    // The marker that opens a bundle. After it comes each message behind its own length, which
    // fits in one byte at these sizes.
    std::vector<uint8_t> bundle{0xFF, 0x7F};
    for (const auto* m : {&good, &bad, &good}) {
        bundle.push_back(static_cast<uint8_t>(m->size()));
        bundle.insert(bundle.end(), m->begin(), m->end());
    }
    // A length of 3, then the bundle marker again. Bundles do not nest, so this entry counts as an
    // unknown call.
    bundle.insert(bundle.end(), {3, 0xFF, 0x7F, 0});  // a bundle inside
    // With a wrong length the start of the next message cannot be found, so reading stops here.
    // The good message after it is not run, hence 2 and not 3 calls of `order` below.
    bundle.push_back(80);                             // longer than what is left
    bundle.insert(bundle.end(), good.begin(), good.end());
    raw(*host, b->rpc.my_id(), bundle);
    pump();
    EXPECT_EQ(b->count("order"), 2u);
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::OUT_OF_RANGE), 1u);
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::UNKNOWN_CALL), 1u);
    EXPECT_EQ(b->rpc.dropped(PEER_HOST, Drop::MALFORMED), 1u);
}

TEST_F(RpcTest, MessagesBeyondTheFrameBudgetAreDropped) {
    const int sent = Rpc::BUDGET_PER_FRAME + 10;
    // `report` has no rate, so only the frame budget can drop any of these.
    for (int i = 0; i < sent; ++i) a->calls.report.send({"x", i % 100});
    pump(1);
    EXPECT_EQ(host->count("report"), static_cast<size_t>(Rpc::BUDGET_PER_FRAME));
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::OVER_BUDGET), 10u);
    // The next frame has a fresh budget.
    a->calls.report.send({"y", 0});
    pump(1);
    EXPECT_EQ(host->heard["report"].back().text, "y");
}

TEST_F(RpcTest, ACallWithARateIsHandledAndRelayedNoMoreOftenThanThat) {
    // Two a second: a second's worth at once, then one every half second.
    for (int i = 0; i < 10; ++i) a->calls.shout.send({"x", i});
    pump(1);
    EXPECT_EQ(host->count("shout"), 2u);
    // Ten were sent and the first two used up the allowance, leaving eight.
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::OVER_RATE), 8u);
    // At two a second, 1.25 s earns 2.5 calls, of which two are whole, so the total goes from 2 to
    // 4 however many are sent.
    for (int frame = 0; frame < 75; ++frame) {  // 1.25 s: two more
        a->calls.shout.send({"y", frame % 100});
        pump(1);
    }
    EXPECT_EQ(host->count("shout"), 4u);
    // b's count matches the host's: a call over its rate is not relayed either.
    EXPECT_EQ(b->count("shout"), 4u);
    // Each client has its own allowance.
    b->calls.shout.send({"z", 1});
    pump();
    EXPECT_EQ(host->count("shout"), 5u);
}

TEST_F(RpcTest, WhatARateKeptOfAPeerGoesWhenThePeerLeaves) {
    for (int i = 0; i < 3; ++i) a->calls.shout.send({"x", i});
    pump(1);
    ASSERT_EQ(host->count("shout"), 2u);
    // Ids are never handed out twice, so nothing of the old peer is needed: a fresh allowance shows
    // it was let go.
    host->t->peer_left.emit(a->rpc.my_id());
    // The leaving was only signalled and a is still joined, so the same id can call again. One
    // frame earns about 0.03 of a call, so this one passes only if the old allowance was
    // forgotten.
    a->calls.shout.send({"y", 0});
    pump(1);
    EXPECT_EQ(host->count("shout"), 3u);
}

// Tables that differ in anything a peer relies on have different fingerprints.
struct Variant {
    const char* what;
    CallSpec spec;
    Int range;
};

// The range is static so that a test can change what `fields()` describes at run time. All tables
// of this type share it, and it keeps the last value set.
struct OneArg {
    int n = 0;
    static Int range;
    static auto fields() { return std::tuple{Field{"n", &OneArg::n, range}}; }
};
Int OneArg::range{0, 10};

struct OneCall : CallTable {
    explicit OneCall(const CallSpec& spec) : call(*this, spec) {}
    Call<OneArg> call;
};

// The range is set before the table is built and is not put back afterwards, so a later test that
// cares about it must set its own.
uint32_t fingerprint_of(const Variant& v) {
    OneArg::range = v.range;
    OneCall table(v.spec);
    Rpc rpc;
    rpc.add(table);
    return rpc.fingerprint();
}

TEST(RpcFingerprint, FollowsEveryPartOfTheTable) {
    const CallSpec c{.name = "c", .sender = S::ANY, .receiver = R::ALL, .per_second = 5.0};
    // Changes a copy of the base, so each variant differs from it in one respect and a matching
    // fingerprint names the part that was left out.
    const auto with = [&c](auto change) {
        CallSpec v = c;
        change(v);
        return v;
    };
    const Variant base{"base", c, {0, 10}};
    const Variant variants[] = {{"name", with([](CallSpec& v) { v.name = "d"; }), {0, 10}},
                                {"delivery", with([](CallSpec& v) { v.delivery = D::UNRELIABLE; }), {0, 10}},
                                {"channel", with([](CallSpec& v) { v.channel = 1; }), {0, 10}},
                                {"sender", with([](CallSpec& v) { v.sender = S::HOST; }), {0, 10}},
                                {"receiver", with([](CallSpec& v) { v.receiver = R::HOST; }), {0, 10}},
                                {"local run", with([](CallSpec& v) { v.call_local = true; }), {0, 10}},
                                {"bundled", with([](CallSpec& v) { v.bundled = true; }), {0, 10}},
                                {"range", c, {0, 11}},
                                {"clamping", c, {0, 10, OutOfRange::CLAMP}},
                                {"rate", with([](CallSpec& v) { v.per_second = 6.0; }), {0, 10}}};
    const uint32_t want = fingerprint_of(base);
    // The same table built afresh gives the same value. Without this, the inequalities below would
    // prove nothing.
    EXPECT_EQ(fingerprint_of(base), want);
    for (const Variant& v : variants) EXPECT_NE(fingerprint_of(v), want) << v.what;
}

TEST(RpcFingerprint, FollowsTheOrderOfTables) {
    // The test above may have left another range behind.
    OneArg::range = {0, 10};
    const CallSpec spec{.name = "c", .sender = S::ANY, .receiver = R::ALL, .per_second = 5.0};
    // Separate objects with the same declarations, so that the order of adding is the only
    // difference between the two sides.
    TestCalls tests_first, tests_second;
    OneCall one_second(spec), one_first(spec);
    Rpc a, b;
    a.add(tests_first);
    a.add(one_second);
    b.add(one_first);
    b.add(tests_second);
    EXPECT_NE(a.fingerprint(), b.fingerprint());
}

// A call any client may send to everybody with no rate would let one client make the host send
// without end: a table with one is refused whole, and one with a rate, or meant for the host, is not.
TEST(RpcTable, ACallFromAnyClientToEverybodyWithoutARateIsRefused) {
    struct Case {
        CallSpec spec;
        bool refused;
    };
    // A rate left out and a negative one both count as none. The last two cases need no rate
    // because they do not let a client have its call sent on to everybody.
    const Case cases[] = {{{.name = "c", .sender = S::ANY, .receiver = R::ALL}, true},
                          {{.name = "c", .sender = S::ANY, .receiver = R::ALL, .per_second = -1.0}, true},
                          {{.name = "c", .sender = S::ANY, .receiver = R::ALL, .per_second = 2.0}, false},
                          {{.name = "c", .sender = S::ANY, .receiver = R::HOST}, false},
                          {{.name = "c", .sender = S::HOST, .receiver = R::ALL}, false}};
    for (const Case& c : cases) {
        OneCall table(c.spec);
        Rpc rpc;
        if (c.refused) {
            EXPECT_THROW(rpc.add(table), std::logic_error) << c.spec.per_second;
            // The throw leaves nothing behind: the call cannot be found in the Rpc afterwards.
            EXPECT_EQ(rpc.call_index("c"), -1);
        } else {
            EXPECT_NO_THROW(rpc.add(table));
            EXPECT_EQ(rpc.call_index("c"), 0);
        }
    }
}

TEST(MemoryNetwork, SecondHostOnAPortIsRefusedWithAnErrorCode) {
    FakeClock clock;
    MemoryNetwork net(clock);
    int err = 0;
    auto first = net.host(7000, 15, err);
    ASSERT_TRUE(first);
    EXPECT_FALSE(net.host(7000, 15, err));
    EXPECT_EQ(err, MemoryNetwork::ERROR_PORT_TAKEN);
    // The port belongs to the transport and is free again once that is destroyed.
    first.reset();
    EXPECT_TRUE(net.host(7000, 15, err));
}

TEST(MemoryNetwork, ConnectionEventsOfEveryKind) {
    FakeClock clock;
    MemoryNetwork net(clock);
    int err = 0;
    // Room for one client, and a fingerprint of 42 that joiners must match. Of the four below, the
    // first gets the place, the second finds it taken, the third finds no host on its port, and
    // the fourth brings 43.
    auto host = net.host(7000, 1, err, 42);
    auto first = net.join("127.0.0.1", 7000, 42);
    auto second = net.join("127.0.0.1", 7000, 42);
    auto nowhere = net.join("127.0.0.1", 7001, 42);
    auto other_build = net.join("127.0.0.1", 7000, 43);
    int connected = 0, lost = 0, left = 0;
    std::vector<JoinRefusal> failed;
    // Nothing has been polled since the joins, so handlers connected now still see every outcome.
    for (auto* t : {first.get(), second.get(), nowhere.get(), other_build.get()}) {
        t->connected.connect([&] { ++connected; });
        t->connection_failed.connect([&](JoinRefusal why) { failed.push_back(why); });
        t->host_lost.connect([&] { ++lost; });
    }
    host->peer_left.connect([&](int) { ++left; });
    // `pump` refers to this list, so the third client added later is polled too.
    std::vector<Transport*> all = {host.get(), first.get(), second.get(), nowhere.get(), other_build.get()};
    auto pump = [&] {
        for (int i = 0; i < 3; ++i)
            for (auto* t : all) t->poll();
    };
    pump();
    EXPECT_EQ(connected, 1);  // the host takes one client only
    // The order in which the refusals arrive is not under test, so they are sorted into the order
    // of the enum.
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector{JoinRefusal::NO_ANSWER, JoinRefusal::FULL, JoinRefusal::OTHER_VERSION}));
    first->close();
    pump();
    EXPECT_EQ(left, 1);
    auto third = net.join("127.0.0.1", 7000, 42);
    third->host_lost.connect([&] { ++lost; });
    third->connected.connect([&] { ++connected; });
    all.push_back(third.get());
    pump();
    EXPECT_EQ(connected, 2);  // the slot the first client freed
    host->close();
    pump();
    // Only the third client was connected when the host closed. The first had left by itself and
    // the others never got in.
    EXPECT_EQ(lost, 1);
}

TEST(MemoryNetwork, DelayLossAndReorderingFollowTheSeed) {
    auto run = [](uint64_t seed) {
        FakeClock clock;
        MemoryNetwork net(clock, {0.02, 0.05, 0.3, seed});
        int err = 0;
        auto host = net.host(7000, 15, err);
        auto client = net.join("127.0.0.1", 7000);
        std::vector<int> got;
        host->received.connect([&](int, int, std::span<const uint8_t> d) { got.push_back(d[0]); });
        for (int f = 0; f < 200; ++f) {
            // Sending stops after 150 steps. The 50 left, half a second of fake time, let delayed
            // packets arrive.
            if (client->my_id() != 0 && f < 150) {
                const uint8_t b[1] = {static_cast<uint8_t>(f)};
                client->send(PEER_HOST, 2, Delivery::UNRELIABLE, b);
            }
            clock.advance_sec(0.01);
            host->poll();
            client->poll();
        }
        return got;
    };
    // Two runs with one seed must agree packet for packet, and another seed must give a different
    // result.
    const auto a = run(3), b = run(3), c = run(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LT(a.size(), 140u);                         // some were lost
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));  // and some overtook others
}

TEST(MemoryNetwork, ReliableNeverLostNorReorderedAndOrderedDropsStalePackets) {
    FakeClock clock;
    MemoryNetwork net(clock, {0.02, 0.05, 0.5, 9});
    int err = 0;
    auto host = net.host(7000, 15, err);
    auto client = net.join("127.0.0.1", 7000);
    std::vector<int> reliable, ordered;
    host->received.connect(
        [&](int, int ch, std::span<const uint8_t> d) { (ch == 0 ? reliable : ordered).push_back(d[0]); });
    for (int f = 0; f < 200; ++f) {
        // Sending stops halfway, which leaves a full second of fake time for reliable packets to
        // get through.
        if (client->my_id() != 0 && f < 100) {
            const uint8_t b[1] = {static_cast<uint8_t>(f)};
            client->send(PEER_HOST, 0, Delivery::RELIABLE, b);
            client->send(PEER_HOST, 1, Delivery::UNRELIABLE_ORDERED, b);
        }
        clock.advance_sec(0.01);
        host->poll();
        client->poll();
    }
    ASSERT_FALSE(reliable.empty());
    // One packet is sent per step once the client has joined, so each value is one above the last.
    // The first depends on when the join finished.
    for (size_t i = 1; i < reliable.size(); ++i) EXPECT_EQ(reliable[i], reliable[i - 1] + 1);
    EXPECT_EQ(reliable.back() - reliable.front() + 1, static_cast<int>(reliable.size()));
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
    // The ordered channel may leave gaps, both for lost packets and for late ones that a newer
    // packet overtook.
    EXPECT_LT(ordered.size(), reliable.size());
}

}  // namespace
