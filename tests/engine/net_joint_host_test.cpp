// A host whose desktops join over ENet and whose browsers join over WebSockets: one set of peers
// under one limit, trading calls through the call layer as if on one transport.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/net/dual_network.h"
#include "engine/net/joint_host.h"
#include "engine/net/rpc.h"
#include "engine/net/ws_host.h"
#include "support/free_port.h"

namespace {

using namespace tob;

// The tests tell calls apart by `n`, so each call in a test carries its own number within the 0 to
// 100 range, and the text is only there to cross both kinds of link.
struct Said {
    std::string text;
    int n = 0;
    static auto fields() {
        return std::tuple{Field{"text", &Said::text, Text{16}}, Field{"n", &Said::n, Int{0, 100}}};
    }
};

using D = Delivery;
using S = CallSender;
using R = CallReceiver;

// `say` is the one call a client may send. A call open to any sender and meant for all must
// declare a rate, or `Rpc::add` throws. `tick` is bundled, so a host's tick waits until
// `send_bundles` runs.
struct Calls : CallTable {
    Call<Said> say{*this, {.name = "say", .sender = S::ANY, .receiver = R::ALL, .per_second = 100.0}};
    Call<Said> tell{*this, {.name = "tell", .sender = S::HOST, .receiver = R::ONE}};
    Call<Said> tick{*this,
                    {.name = "tick",
                     .delivery = D::UNRELIABLE_ORDERED,
                     .channel = 1,
                     .sender = S::HOST,
                     .receiver = R::ALL,
                     .bundled = true}};
};

// `rpc` keeps a raw pointer to the transport, so `t` is declared first and destroyed last. The
// handlers capture `this`, so a Peer must stay at one address, which is why the fixture holds each
// one through a `unique_ptr`.
struct Peer {
    std::unique_ptr<Transport> t;
    Rpc rpc;
    Calls calls;
    std::vector<std::pair<int, Said>> heard;  // (from, what) of every call
    std::optional<JoinRefusal> refused;

    explicit Peer(std::unique_ptr<Transport> transport) : t(std::move(transport)) {
        rpc.set_transport(t.get());
        rpc.add(calls);
        for (Call<Said>* c : {&calls.say, &calls.tell, &calls.tick})
            c->on([this](int from, const Said& s) { heard.emplace_back(from, s); });
        t->connection_failed.connect([this](JoinRefusal why) { refused = why; });
    }
    bool heard_n(int n) const {
        return std::any_of(heard.begin(), heard.end(), [n](const auto& h) { return h.second.n == n; });
    }
    // Returns the sender of the first call numbered `n`, or 0 when none was heard. As 0 is also
    // the id of a peer that has not joined, a missing call cannot match a joined peer.
    int from_of(int n) const {
        for (const auto& [from, s] : heard)
            if (s.n == n) return from;
        return 0;
    }
};

class JointHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(net.enet.ready());
        net.enet.bind_address = "127.0.0.1";
        net.web_port = 0;  // any free port: read back below
        port = tob::testing::free_udp_port();
        int error = 0;
        host = std::make_unique<Peer>(net.host(port, 2, error, fingerprint()));
        ASSERT_TRUE(host->t) << error;
        ASSERT_TRUE(net.web_listening);
        // Part 1 of the joint host is its WebSocket side. Port 0 was asked for, so the real port
        // is known only once it listens.
        web_port = static_cast<WsHost&>(static_cast<JointHost&>(*host->t).part(1)).port();
    }
    // The host's fingerprint is needed before its Peer exists, so it is taken from a throwaway Rpc
    // with the same table. Joining peers present the same value.
    static uint32_t fingerprint() {
        Rpc rpc;
        Calls calls;
        rpc.add(calls);
        return rpc.fingerprint();
    }
    Peer& desktop() {
        return *peers.emplace_back(std::make_unique<Peer>(net.join("127.0.0.1", port, fingerprint())));
    }
    Peer& browser() {
        return *peers.emplace_back(
            std::make_unique<Peer>(net.web.join("127.0.0.1", web_port, fingerprint())));
    }
    // Everyone polls first, so calls relayed in this step can go into its bundles. The flush comes
    // last, after both steps that may have queued something to send.
    void step() {
        for (Peer* p : all()) p->rpc.poll(clock.now_sec());
        host->rpc.send_bundles();
        for (Peer* p : all()) p->t->flush();
    }
    std::vector<Peer*> all() {
        std::vector<Peer*> out{host.get()};
        for (auto& p : peers) out.push_back(p.get());
        return out;
    }
    template <typename F>
    bool pump(F done) {
        // Real sockets need real time, so the limit is five seconds on the steady clock rather
        // than a number of steps. A condition that never comes true ends in a failed assertion
        // instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            step();
            std::this_thread::yield();
        }
        return done();
    }

    // Order matters here: `net` is built on `clock` and `site`, and the peers, declared last, are
    // destroyed before the network they came from.
    SystemClock clock;
    HttpSite site;
    DualNetwork net{clock, site};
    uint16_t port = 0, web_port = 0;
    std::unique_ptr<Peer> host;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(JointHostTest, DesktopsAndBrowsersTradeCallsThroughTheHost) {
    Peer& d = desktop();
    Peer& b = browser();
    ASSERT_TRUE(pump([&] { return d.rpc.my_id() != 0 && b.rpc.my_id() != 0; }));
    EXPECT_NE(d.rpc.my_id(), b.rpc.my_id());
    EXPECT_EQ(host->t->peers().size(), 2u);

    b.calls.say.send({"웹", 1});
    d.calls.say.send({"데스크톱", 2});
    host->calls.tell.send_to(b.rpc.my_id(), {"너만", 3});
    host->calls.tick.send({"틱", 4});
    ASSERT_TRUE(pump([&] {
        return host->heard_n(1) && host->heard_n(2) && d.heard_n(1) && b.heard_n(2) && b.heard_n(3) &&
               d.heard_n(4) && b.heard_n(4);
    }));
    // A relayed call names its first sender, across the two kinds of link.
    EXPECT_EQ(d.from_of(1), b.rpc.my_id());
    EXPECT_EQ(b.from_of(2), d.rpc.my_id());
    EXPECT_EQ(host->from_of(1), b.rpc.my_id());
    EXPECT_FALSE(d.heard_n(3));
    EXPECT_EQ(host->rpc.dropped_total(), 0u);
}

TEST_F(JointHostTest, BrowsersCountAgainstThePlayerLimit) {
    Peer& b1 = browser();
    Peer& d1 = desktop();
    ASSERT_TRUE(pump([&] { return b1.rpc.my_id() != 0 && d1.rpc.my_id() != 0; }));
    Peer& b2 = browser();
    Peer& d2 = desktop();
    // One browser and one desktop are in, so a limit of 2 counted per kind of link would still
    // admit both newcomers. Two refusals show a single count.
    ASSERT_TRUE(pump([&] { return b2.refused && d2.refused; }));
    EXPECT_EQ(*b2.refused, JoinRefusal::FULL);
    EXPECT_EQ(*d2.refused, JoinRefusal::FULL);
    // A browser leaving frees a place a desktop can take.
    int left = 0;
    host->t->peer_left.connect([&](int id) { left = id; });
    b1.t->close();
    // Wait until the host itself reports the departure. Joining earlier could still meet a full
    // host.
    ASSERT_TRUE(pump([&] { return left == b1.rpc.my_id(); }));
    Peer& d3 = desktop();
    EXPECT_TRUE(pump([&] { return d3.rpc.my_id() != 0; }));
}

TEST_F(JointHostTest, WithTheWebPortTakenTheHostGoesOnForDesktops) {
    // The second host gets its own UDP port and only the web port clashes, so its ENet side can
    // start. The returned transport is valid, and the failure shows in `web_listening` and
    // `web_error`.
    DualNetwork second{clock, site};
    second.enet.bind_address = "127.0.0.1";
    second.web_port = web_port;
    int error = 0;
    auto t = second.host(tob::testing::free_udp_port(), 2, error);
    ASSERT_TRUE(t);
    EXPECT_FALSE(second.web_listening);
    EXPECT_NE(second.web_error, 0);
}

}  // namespace
