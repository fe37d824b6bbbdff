// Real UDP sockets, on loopback only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/udp_socket.h"

namespace {

// Loopback delivery is quick but not synchronous: wait for `n` datagrams, up to a second.
std::vector<tob::Datagram> receive(tob::DatagramSocket& s, size_t n) {
    // Up to 200 tries with 5 ms between them make the second. The result can hold fewer than `n`
    // on a timeout, or more when one read brings several, so callers check the size themselves.
    std::vector<tob::Datagram> got;
    for (int i = 0; i < 200 && got.size() < n; ++i) {
        for (auto& d : s.receive_all()) got.push_back(std::move(d));
        if (got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
}

TEST(UdpSocket, DeliversDatagramsInOrderWithTheirSender) {
    tob::UdpNetwork net;
    // Port 0 lets the system choose a free port, and `port()` then gives the one it chose.
    auto a = net.open(0);
    auto b = net.open(0);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->port(), 0);
    ASSERT_NE(a->port(), b->port());
    for (const char* text : {"하나", "two", "3"})
        ASSERT_EQ(a->send_to("127.0.0.1", b->port(), text), tob::SendResult::Sent);
    const std::vector<tob::Datagram> got = receive(*b, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].data, "하나");
    EXPECT_EQ(got[2].data, "3");
    for (const auto& d : got) {
        EXPECT_EQ(d.address, "127.0.0.1");
        EXPECT_EQ(d.port, a->port());
    }
    // Three were sent and three received, so anything left here would be a duplicate.
    EXPECT_TRUE(b->receive_all().empty());
}

TEST(UdpSocket, AnswerGoesBackToTheSendersPort) {
    tob::UdpNetwork net;
    auto a = net.open(0);
    auto b = net.open(0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->send_to("127.0.0.1", b->port(), "ZQ?"), tob::SendResult::Sent);
    const auto query = receive(*b, 1);
    ASSERT_EQ(query.size(), 1u);
    // Answers to the address and port recorded with the query, not to `a->port()`, so the test
    // covers what a real responder knows.
    ASSERT_EQ(b->send_to(query[0].address, query[0].port, "ZQ!|x|1"), tob::SendResult::Sent);
    const auto reply = receive(*a, 1);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].data, "ZQ!|x|1");
    EXPECT_EQ(reply[0].port, b->port());
}

TEST(UdpSocket, OversizedDatagramIsDroppedAndTheNextStillArrives) {
    tob::UdpNetwork net;
    auto a = net.open(0);
    auto b = net.open(0);
    ASSERT_TRUE(a && b);
    // Sending succeeds and the receiving side discards it. Had it been delivered it would come
    // before the short one and be `got[0]`.
    ASSERT_EQ(a->send_to("127.0.0.1", b->port(), std::string(5000, 'x')), tob::SendResult::Sent);
    ASSERT_EQ(a->send_to("127.0.0.1", b->port(), "short"), tob::SendResult::Sent);
    const auto got = receive(*b, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, "short");
}

// Even the malformed ones stay on loopback, should a parser ever take them.
TEST(UdpSocket, NamesAreNotAddresses) {
    tob::UdpNetwork net;
    auto a = net.open(0);
    ASSERT_TRUE(a);
    // A name, nothing at all, too few parts, too many, a part above 255, and IPv6. The short form
    // `127.0.1` is one that some system parsers accept, so it must be refused here explicitly.
    for (const char* bad : {"localhost", "", "127.0.1", "127.0.0.1.5", "127.256.0.1", "::1"})
        EXPECT_EQ(a->send_to(bad, 9, "x"), tob::SendResult::Failed) << bad;
}

TEST(UdpSocket, TwoProgramsMayShareAPort) {
    tob::UdpNetwork net;
    auto a = net.open(0);
    ASSERT_TRUE(a);
    // `a` is still open, so this asks for a port in use and must get that same port, not another
    // free one.
    auto b = net.open(a->port());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->port(), a->port());
}

TEST(LocalIpv4s, ListsLoopbackWithItsNetmask) {
    bool found = false;
    for (const tob::InterfaceAddress& a : tob::local_ipv4s()) {
        EXPECT_FALSE(a.interface.empty());
        if (a.address == "127.0.0.1") {
            found = true;
            EXPECT_EQ(a.netmask, "255.0.0.0");
            // Loopback has no broadcast address, which is reported as an empty string.
            EXPECT_EQ(a.broadcast, "");
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
