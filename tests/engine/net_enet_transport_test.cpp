// The ENet transport on loopback, against datagrams that no game peer would send.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "engine/net/enet_transport.h"
#include "support/free_port.h"

namespace {

using namespace tob;

class EnetTransport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(enet.ready());
        enet.bind_address = "127.0.0.1";
        port = tob::testing::free_udp_port();
        int error = 0;
        host = enet.host(port, 4, error);
        ASSERT_TRUE(host) << error;
        // The client reaches the host through a relay of ours, so the test knows the client's address.
        relay = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in at = loopback(0);
        socklen_t len = sizeof at;
        ASSERT_EQ(::bind(relay, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(::getsockname(relay, reinterpret_cast<sockaddr*>(&at), &len), 0);
        client = enet.join("127.0.0.1", ntohs(at.sin_port));
        ASSERT_TRUE(client);
        bool connected = false;
        client->connected.connect([&] { connected = true; });
        host->received.connect(
            [this](int, int, std::span<const uint8_t> d) { got.emplace_back(d.begin(), d.end()); });
        client->received.connect(
            [this](int, int, std::span<const uint8_t> d) { got_client.emplace_back(d.begin(), d.end()); });
        settle([&] { return connected; });
        ASSERT_TRUE(connected);
        // Let the handshake's last acknowledgements go by, so that only our datagrams wait.
        settle([] { return false; }, 0.1);
        udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    }
    void TearDown() override {
        if (udp >= 0) ::close(udp);
        if (relay >= 0) ::close(relay);
    }
    static sockaddr_in loopback(uint16_t p) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(p);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Passes on whatever waits at the relay: from the host to the client, from anyone else to the host.
    void pump() {
        char buf[4096];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(relay, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) return;
            sockaddr_in to = client_at;
            if (ntohs(from.sin_port) != port) {
                client_at = from;
                to = loopback(port);
            }
            ::sendto(relay, buf, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }
    template <typename F>
    void settle(F done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host->poll();
            pump();
            client->poll();
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void send_raw(const std::string& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::sendto(udp, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(bytes.size()));
    }

    EnetNetwork enet;
    uint16_t port = 0;
    std::unique_ptr<Transport> host, client;
    std::vector<std::vector<uint8_t>> got, got_client;
    int udp = -1;
    int relay = -1;
    sockaddr_in client_at{};
};

// ENet's own receive loop ends at an empty datagram as if the socket were empty, and at one too long
// for its buffer with an error: one service call a frame would then read one of them per frame and
// leave the player's packet behind the rest.
TEST_F(EnetTransport, OnePollReadsEverythingWaitingWhateverItsSize) {
    const struct {
        const char* what;
        std::string bytes;
        int count;  // no more than the socket's receive buffer holds
    } kinds[] = {
        {"empty", "", 100},
        {"too long for ENet", std::string(6000, 'x'), 20},
        {"junk", std::string("\x01\x02junk that is no ENet header at all", 37), 100},
    };
    const std::vector<uint8_t> hello = {'h', 'i'};
    for (const auto& k : kinds) {
        got.clear();
        for (int i = 0; i < k.count; ++i) send_raw(k.bytes);
        client->send(PEER_HOST, 0, Delivery::RELIABLE, hello);
        client->flush();
        // Loopback delivers at once; the pauses only make that certain.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host->poll();
        ASSERT_EQ(got.size(), 1u) << "behind " << k.count << " datagrams " << k.what;
        EXPECT_EQ(got[0], hello);

        // The same on the client, with the datagrams coming from where its host is.
        got_client.clear();
        for (int i = 0; i < k.count; ++i)
            ::sendto(relay, k.bytes.data(), k.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&client_at),
                     sizeof client_at);
        host->send(PEER_ALL, 0, Delivery::RELIABLE, hello);
        host->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        client->poll();
        ASSERT_EQ(got_client.size(), 1u) << "on the client, behind " << k.count << " datagrams " << k.what;
        EXPECT_EQ(got_client[0], hello);
    }
}

// Connections that share one socket are judged apart: one that goes quiet goes in the silence limit
// (and a frame or so) while its neighbour at the same address goes on talking.
TEST(EnetTransportSilence, AQuietConnectionGoesWhateverSharesItsAddress) {
    EnetNetwork enet;
    ASSERT_TRUE(enet.ready());
    enet.bind_address = "127.0.0.1";
    const uint16_t port = tob::testing::free_udp_port();
    int error = 0;
    auto host = enet.host(port, 4, error);
    ASSERT_TRUE(host) << error;
    std::vector<int> left;
    host->peer_left.connect([&](int id) { left.push_back(id); });
    ENetHost* socket = enet_host_create(nullptr, 4, TRANSPORT_CHANNELS, 0, 0);
    ASSERT_TRUE(socket);
    socket->checksum = enet_crc32;
    ENetAddress at{};
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = port;
    ENetPeer* live = enet_host_connect(socket, &at, TRANSPORT_CHANNELS, 0);
    ENetPeer* dead[3];
    for (ENetPeer*& d : dead) d = enet_host_connect(socket, &at, TRANSPORT_CHANNELS, 0);
    const auto serve = [&](double seconds, auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host->poll();
            ENetEvent ev;
            while (enet_host_service(socket, &ev, 0) > 0)
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    serve(3.0, [&] { return host->peers().size() == 4; });
    ASSERT_EQ(host->peers().size(), 4u);
    // Forgotten here without a word to the host, as a crashed program's connections would be.
    for (ENetPeer* d : dead) enet_peer_reset(d);
    const auto quiet = std::chrono::steady_clock::now();
    serve(TRANSPORT_SILENCE_LIMIT + 3.0, [&] { return left.size() == 3; });
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - quiet).count();
    EXPECT_EQ(left.size(), 3u);
    EXPECT_LT(took, TRANSPORT_SILENCE_LIMIT + 0.5);
    EXPECT_EQ(host->peers().size(), 1u);
    EXPECT_EQ(live->state, ENET_PEER_STATE_CONNECTED);
    enet_host_destroy(socket);
}

}  // namespace
