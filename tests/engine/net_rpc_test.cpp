#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/net/memory_transport.h"
#include "engine/net/rpc.h"

using namespace tob;

namespace {

struct Heard {
    int from;
    std::string text;
    int n;
};

// One peer's end: a transport, the call layer and a small call table.
struct Peer {
    std::unique_ptr<Transport> t;
    Rpc rpc;
    std::vector<Heard> said, orders;
    RpcCall<std::string, int> say;    // anybody, to all, relayed
    RpcCall<std::string, int> order;  // host only, runs on the sender too

    explicit Peer(std::unique_ptr<Transport> transport) : t(std::move(transport)) {
        rpc.set_transport(t.get());
        say = rpc.declare<std::string, int>({"say", Delivery::RELIABLE, 0, CallSender::ANY, false},
                                            [this](int from, std::string s, int n) {
                                                said.push_back({from, s, n});
                                            });
        order = rpc.declare<std::string, int>({"order", Delivery::RELIABLE, 0, CallSender::HOST, true},
                                              [this](int from, std::string s, int n) {
                                                  orders.push_back({from, s, n});
                                              });
    }
};

class RpcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int err = 0;
        host = std::make_unique<Peer>(net.host(5000, 15, err));
        a = std::make_unique<Peer>(net.join("127.0.0.1", 5000));
        b = std::make_unique<Peer>(net.join("127.0.0.1", 5000));
        pump();
        ASSERT_NE(a->rpc.my_id(), 0);
        ASSERT_NE(b->rpc.my_id(), 0);
    }
    void pump(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            clock.advance_sec(1.0 / 60);
            host->rpc.poll();
            a->rpc.poll();
            b->rpc.poll();
        }
    }
    // Bytes straight onto the wire from client a, bypassing its call layer.
    void raw_from_a(std::vector<uint8_t> bytes, int channel = 0) {
        a->t->send(PEER_HOST, channel, Delivery::RELIABLE, bytes);
    }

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
    a->say.send(PEER_ALL, "hi", 5);
    pump();
    ASSERT_EQ(host->said.size(), 1u);
    EXPECT_EQ(host->said[0].from, a->rpc.my_id());
    ASSERT_EQ(b->said.size(), 1u);
    EXPECT_EQ(b->said[0].from, a->rpc.my_id());
    EXPECT_EQ(b->said[0].text, "hi");
    EXPECT_EQ(b->said[0].n, 5);
    EXPECT_TRUE(a->said.empty());  // not a local call
}

TEST_F(RpcTest, HostCallToAllRunsLocallyWhenDeclaredSo) {
    host->order.send(PEER_ALL, "go", 1);
    pump();
    for (Peer* p : {host.get(), a.get(), b.get()}) {
        ASSERT_EQ(p->orders.size(), 1u);
        EXPECT_EQ(p->orders[0].from, PEER_HOST);
    }
}

TEST_F(RpcTest, HostCallToOneClientReachesOnlyIt) {
    host->say.send(b->rpc.my_id(), "you", 2);
    pump();
    EXPECT_TRUE(a->said.empty());
    ASSERT_EQ(b->said.size(), 1u);
    EXPECT_EQ(b->said[0].from, PEER_HOST);
}

TEST_F(RpcTest, HostOnlyCallFromAClientIsDroppedCountedAndNotRelayed) {
    a->order.send(PEER_ALL, "mutiny", 9);
    pump();
    EXPECT_TRUE(host->orders.empty());
    EXPECT_TRUE(b->orders.empty());
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::NOT_ALLOWED), 1u);
}

TEST_F(RpcTest, ForgedSenderTagIsNotBelieved) {
    // Client a pretends the host sent "order" by writing a relay header with the host's id as tag.
    WireWriter w;
    w.varint(1u << 1 | 1);
    w.u32(PEER_HOST);
    w.str("fake");
    w.svarint(1);
    raw_from_a(w.take());
    pump();
    EXPECT_TRUE(host->orders.empty());
    EXPECT_TRUE(b->orders.empty());
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id()), 1u);
}

struct Hostile {
    const char* what;
    std::vector<uint8_t> bytes;
    int channel;
    Drop why;
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }
};

class RpcHostile : public RpcTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(RpcHostile, IsDroppedAndCountedAgainstItsSender) {
    raw_from_a(GetParam().bytes, GetParam().channel);
    pump();
    EXPECT_TRUE(host->said.empty()) << GetParam().what;
    EXPECT_TRUE(b->said.empty()) << GetParam().what;
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), GetParam().why), 1u) << GetParam().what;
    EXPECT_EQ(host->rpc.dropped(b->rpc.my_id()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RpcHostile,
    ::testing::Values(Hostile{"unknown call", {7 << 1}, 0, Drop::UNKNOWN_CALL},
                      Hostile{"empty", {}, 0, Drop::UNKNOWN_CALL},
                      Hostile{"truncated", {0 << 1 | 1, 2, 'h'}, 0, Drop::MALFORMED},
                      Hostile{"trailing garbage", {0 << 1 | 1, 1, 'h', 2, 0xEE}, 0, Drop::MALFORMED},
                      Hostile{"wrong channel", {0 << 1 | 1, 1, 'h', 2}, 1, Drop::NOT_ALLOWED},
                      Hostile{"oversized", std::vector<uint8_t>(Rpc::MAX_MESSAGE + 1, 0), 0,
                              Drop::OVERSIZED}));

TEST_F(RpcTest, MessagesBeyondTheFrameBudgetAreDropped) {
    const int sent = Rpc::BUDGET_PER_FRAME + 10;
    for (int i = 0; i < sent; ++i) a->say.send(PEER_HOST, "x", i);
    pump(1);
    EXPECT_EQ(host->said.size(), static_cast<size_t>(Rpc::BUDGET_PER_FRAME));
    EXPECT_EQ(host->rpc.dropped(a->rpc.my_id(), Drop::OVER_BUDGET), 10u);
    // The next frame has a fresh budget.
    a->say.send(PEER_HOST, "y", 0);
    pump(1);
    EXPECT_EQ(host->said.back().text, "y");
}

TEST(MemoryNetwork, SecondHostOnAPortIsRefusedWithAnErrorCode) {
    FakeClock clock;
    MemoryNetwork net(clock);
    int err = 0;
    auto first = net.host(7000, 15, err);
    ASSERT_TRUE(first);
    EXPECT_FALSE(net.host(7000, 15, err));
    EXPECT_EQ(err, MemoryNetwork::ERROR_PORT_TAKEN);
    first.reset();
    EXPECT_TRUE(net.host(7000, 15, err));
}

TEST(MemoryNetwork, ConnectionEventsOfEveryKind) {
    FakeClock clock;
    MemoryNetwork net(clock);
    int err = 0;
    auto host = net.host(7000, 1, err);
    auto first = net.join("127.0.0.1", 7000);
    auto second = net.join("127.0.0.1", 7000);
    auto nowhere = net.join("127.0.0.1", 7001);
    int connected = 0, failed = 0, lost = 0, left = 0;
    for (auto* t : {first.get(), second.get(), nowhere.get()}) {
        t->connected.connect([&] { ++connected; });
        t->connection_failed.connect([&] { ++failed; });
        t->host_lost.connect([&] { ++lost; });
    }
    host->peer_left.connect([&](int) { ++left; });
    std::vector<Transport*> all = {host.get(), first.get(), second.get(), nowhere.get()};
    auto pump = [&] {
        for (int i = 0; i < 3; ++i)
            for (auto* t : all) t->poll();
    };
    pump();
    EXPECT_EQ(connected, 1);  // the host takes one client only
    EXPECT_EQ(failed, 2);
    first->close();
    pump();
    EXPECT_EQ(left, 1);
    auto third = net.join("127.0.0.1", 7000);
    third->host_lost.connect([&] { ++lost; });
    third->connected.connect([&] { ++connected; });
    all.push_back(third.get());
    pump();
    EXPECT_EQ(connected, 2);  // the slot the first client freed
    host->close();
    pump();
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
    for (size_t i = 1; i < reliable.size(); ++i) EXPECT_EQ(reliable[i], reliable[i - 1] + 1);
    EXPECT_EQ(reliable.back() - reliable.front() + 1, static_cast<int>(reliable.size()));
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
    EXPECT_LT(ordered.size(), reliable.size());
}

}  // namespace
