// WebSocket hosts and clients on loopback: joining, refusals, silence, slow readers and hostile
// input, with time on a fake clock and the sockets real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/http_head.h"
#include "engine/net/http_server.h"
#include "engine/net/ws_frame.h"
#include "engine/net/ws_handshake.h"
#include "engine/net/ws_host.h"
#include "engine/net/ws_link.h"
#include "engine/net/ws_network.h"

namespace {

using namespace tob;
using Bytes = std::vector<uint8_t>;

// Host and client have to name the same number to get together; a test adds 1 to it to play a
// client of another version.
constexpr uint32_t PROTOCOL = 0x5eed;

// Calls until `done` or until the sockets have had ample time; only a bound on waiting, never a
// measure of speed.
template <typename Done, typename Step>
bool until(Done done, Step step) {
    // Real time, because the sockets are real; the FakeClock that drives the timeouts does not
    // move here.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::yield();
    }
    // Asked again so that a success in the last step still counts. A predicate therefore runs once
    // more after returning true, and those that read a socket or store results have to bear that.
    return done();
}

// What one end heard.
struct Ear {
    bool connected = false;
    // Empty until a refusal arrives, which tells "no answer yet" from any of the reasons.
    std::optional<JoinRefusal> refused;
    bool host_lost = false;
    std::vector<int> left;
    std::vector<std::pair<int, Bytes>> got;

    // The handlers hold this object's address, so an Ear must not move once it listens; Client
    // keeps its Ear on the heap for that reason.
    void listen(Transport& t) {
        t.connected.connect([this] { connected = true; });
        t.connection_failed.connect([this](JoinRefusal why) { refused = why; });
        t.host_lost.connect([this] { host_lost = true; });
        t.peer_left.connect([this](int id) { left.push_back(id); });
        t.received.connect([this](int, int channel, std::span<const uint8_t> d) {
            // The data arrives as a view, so it is copied to outlast the handler.
            got.emplace_back(channel, Bytes(d.begin(), d.end()));
        });
    }
};

class WsTransport : public ::testing::Test {
  public:
    void SetUp() override {
        site.add("/", "text/html; charset=utf-8", Bytes{'<', 'p', '>'});
        net.bind_address = "127.0.0.1";
        int error = 0;
        // Port 0 lets the system choose a free one, which tests then ask of host->port(). The two
        // seats are what the tests about a full host rely on.
        host = net.host_sharing(0, std::make_shared<PeerSeats>(2), error, PROTOCOL);
        ASSERT_TRUE(host) << error;
        host_ear.listen(*host);
    }
    // One round of the program's loop: the ends first take in what has arrived, then push out what
    // they have queued, so a message and its answer need more than one step.
    void step() {
        host->poll();
        for (auto& c : clients) c.t->poll();
        host->flush();
        for (auto& c : clients) c.t->flush();
    }
    // Steps host and clients until done() holds or the time is up. It needs a live host, because
    // step() polls it.
    template <typename Done>
    bool pump(Done done) {
        return until(done, [this] { step(); });
    }
    struct Client {
        std::unique_ptr<Transport> t;
        std::unique_ptr<Ear> ear;
    };
    Client& join(uint32_t protocol = PROTOCOL) {
        Client& c = clients.emplace_back(
            Client{net.join("127.0.0.1", host->port(), protocol), std::make_unique<Ear>()});
        // Hooked up before the client's first poll, so that what the poll reports is heard.
        c.ear->listen(*c.t);
        return c;
    }
    Client& joined() {
        Client& c = join();
        // Waits for the whole handshake, so the client has its id when this returns. A failure is
        // recorded, but the test goes on with an unconnected client.
        EXPECT_TRUE(pump([&] { return c.ear->connected; }));
        return c;
    }

    FakeClock clock;
    HttpSite site;
    // Uses the clock and site above by reference: the page is added in SetUp after net is built,
    // and tests advance the clock later. Hence they are declared first and outlive it.
    WsNetwork net{clock, site};
    std::unique_ptr<WsHost> host;
    Ear host_ear;
    // A deque keeps references to its elements valid when more are added at the end, so a test can
    // hold one Client& while it joins the next.
    std::deque<Client> clients;
};

// Puts n, lowest byte first, into the first four bytes, so 7 becomes 07 00 00 00, and fills the
// rest. The size must be at least 4.
Bytes counted(uint32_t n, size_t size) {
    Bytes b(size, 0xAB);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(n >> (8 * i));
    return b;
}

uint32_t count_of(const Bytes& b) {
    return ws_read_u32(b);
}

TEST_F(WsTransport, ClientsGetIdsAndTradePacketsOnEveryChannel) {
    Client& a = joined();
    Client& b = joined();
    ASSERT_GE(a.t->my_id(), PEER_ID_MIN);
    ASSERT_GE(b.t->my_id(), PEER_ID_MIN);
    EXPECT_NE(a.t->my_id(), b.t->my_id());
    EXPECT_EQ(host->peers().size(), 2u);
    EXPECT_EQ(a.t->peers(), std::vector<int>{PEER_HOST});

    a.t->send(PEER_HOST, 0, Delivery::RELIABLE, Bytes{1, 2, 3});
    b.t->send(PEER_HOST, 1, Delivery::UNRELIABLE_ORDERED, Bytes{4});
    // An empty packet is a message too and has to arrive as one.
    a.t->send(PEER_HOST, 2, Delivery::UNRELIABLE, Bytes{});
    ASSERT_TRUE(pump([&] { return host_ear.got.size() == 3; }));
    std::sort(host_ear.got.begin(), host_ear.got.end());  // two sockets: either may be read first
    EXPECT_EQ(host_ear.got[0], (std::pair<int, Bytes>{0, {1, 2, 3}}));
    EXPECT_EQ(host_ear.got[1], (std::pair<int, Bytes>{1, {4}}));
    EXPECT_EQ(host_ear.got[2], (std::pair<int, Bytes>{2, {}}));

    host->send(a.t->my_id(), 2, Delivery::RELIABLE, Bytes{9});
    // Reaches b but not a. With the direct message to a and the broadcast below, both clients get
    // exactly two packets.
    host->send_except(a.t->my_id(), 1, Delivery::UNRELIABLE, Bytes{8});
    // A packet of the largest permitted size must pass whole.
    host->send(PEER_ALL, 0, Delivery::RELIABLE, counted(7, TRANSPORT_MAX_PACKET));
    ASSERT_TRUE(pump([&] { return a.ear->got.size() == 2 && b.ear->got.size() == 2; }));
    EXPECT_EQ(a.ear->got[0], (std::pair<int, Bytes>{2, {9}}));
    EXPECT_EQ(b.ear->got[0], (std::pair<int, Bytes>{1, {8}}));
    EXPECT_EQ(count_of(b.ear->got[1].second), 7u);
    EXPECT_EQ(b.ear->got[1].second.size(), TRANSPORT_MAX_PACKET);
}

TEST_F(WsTransport, TurnsAwayAClientOverTheLimitOrOfAnotherVersion) {
    joined();
    joined();
    Client& over = join();
    // This client would find no place either, yet it is told OTHER_VERSION and not FULL: the
    // version decides first.
    Client& other = join(PROTOCOL + 1);
    ASSERT_TRUE(pump([&] { return over.ear->refused && other.ear->refused; }));
    EXPECT_EQ(*over.ear->refused, JoinRefusal::FULL);
    EXPECT_EQ(*other.ear->refused, JoinRefusal::OTHER_VERSION);
    EXPECT_FALSE(over.ear->connected);
    EXPECT_EQ(host->peers().size(), 2u);
    // A place that frees up takes the next client.
    host->disconnect(clients[0].t->my_id());
    // The removed client learns of it as a lost host. After that one of the two seats is free
    // again.
    EXPECT_TRUE(pump([&] { return clients[0].ear->host_lost; }));
    EXPECT_TRUE(joined().ear->connected);
}

TEST_F(WsTransport, NobodyListeningIsNoAnswer) {
    // Read before the host goes, to get a port on which nobody listens any more.
    const uint16_t port = host->port();
    host.reset();
    Client& c = clients.emplace_back(Client{net.join("127.0.0.1", port, PROTOCOL), std::make_unique<Ear>()});
    c.ear->listen(*c.t);
    // Uses until() and polls the client alone, since pump() would call the host that was just
    // reset.
    ASSERT_TRUE(until([&] { return c.ear->refused.has_value(); }, [&] { c.t->poll(); }));
    EXPECT_EQ(*c.ear->refused, JoinRefusal::NO_ANSWER);
    // An address that cannot be parsed gives no transport at all, not a later refusal.
    EXPECT_FALSE(net.join("not an address", port, PROTOCOL));
}

TEST_F(WsTransport, ANetworkWithoutASiteOnlyJoins) {
    WsNetwork joiner(clock);
    int error = 0;
    EXPECT_FALSE(joiner.host(0, 2, error));
    EXPECT_EQ(error, EOPNOTSUPP);
    // Kept among the fixture's clients so that step() polls and flushes it along with the host.
    Client& c = clients.emplace_back(
        Client{joiner.join("127.0.0.1", host->port(), PROTOCOL), std::make_unique<Ear>()});
    c.ear->listen(*c.t);
    EXPECT_TRUE(pump([&] { return c.ear->connected; }));
}

TEST_F(WsTransport, AQuietLinkStaysButASilentPeerIsDropped) {
    Client& a = joined();
    const int id = a.t->my_id();
    // Ten seconds with nothing to say: each end's keep-alives carry the link.
    for (int i = 0; i < 100; ++i) {
        clock.advance_sec(0.1);
        // Two steps per tenth of a second let what one step flushes be read in the next, before
        // the clock moves again.
        step();
        step();
    }
    EXPECT_TRUE(host_ear.left.empty());
    EXPECT_FALSE(a.ear->host_lost);
    // The client stops: the host lets it go once the silence is long enough.
    clock.advance_sec(TRANSPORT_SILENCE_LIMIT - 0.1);
    // From here on the client is neither polled nor flushed, so it sends no keep-alives and the
    // host hears nothing from it.
    host->poll();
    EXPECT_TRUE(host_ear.left.empty());
    // Moves from 0.1 s short of the limit to 0.1 s past it; the pair of checks brackets the limit
    // from both sides.
    clock.advance_sec(0.2);
    host->poll();
    EXPECT_EQ(host_ear.left, std::vector<int>{id});
    EXPECT_TRUE(host->peers().empty());
}

TEST_F(WsTransport, AClientNoticesASilentHost) {
    Client& a = joined();
    clock.advance_sec(TRANSPORT_SILENCE_LIMIT + 0.1);
    // The host is not polled after the jump, so the client has to notice the silence from its own
    // clock.
    a.t->poll();
    EXPECT_TRUE(a.ear->host_lost);
    EXPECT_TRUE(a.t->peers().empty());
}

// A client that reads nothing while the host sends a tick's states every frame, and a few reliable
// messages among them.
TEST_F(WsTransport, ASlowReaderGetsTheNewestStatesWithoutTheHostQueueingThem) {
    Client& a = joined();
    constexpr uint32_t FRAMES = 3000;
    constexpr size_t STATE = 1000;
    size_t most = 0;
    // The client is never polled in this loop, so the socket's buffers fill and the host falls
    // behind. The fake clock stands still, so silence is not what could end the link.
    for (uint32_t f = 0; f < FRAMES; ++f) {
        host->send(PEER_ALL, 1, Delivery::UNRELIABLE_ORDERED, counted(f, STATE));
        if (f % 100 == 0) host->send(PEER_ALL, 0, Delivery::RELIABLE, counted(f, 16));
        host->flush();
        host->poll();
        most = std::max(most, host->backlog(a.t->my_id()));
    }
    EXPECT_TRUE(host_ear.left.empty());
    // Without the replacing, three megabytes would wait here.
    EXPECT_LT(most, 4 * STATE);
    ASSERT_TRUE(
        pump([&] { return !a.ear->got.empty() && count_of(a.ear->got.back().second) == FRAMES - 1; }));
    uint32_t last_state = 0, reliable = 0;
    for (const auto& [channel, data] : a.ear->got) {
        if (channel == 0) {
            // The reliable messages were sent at 0, 100, 200 and so on, so comparing with 100
            // times the running number catches a loss, a repeat and a swap.
            EXPECT_EQ(count_of(data), 100 * reliable++);
        } else {
            // States may be skipped but must not go back. Equality is allowed for the first one,
            // which is 0 like the starting value.
            EXPECT_GE(count_of(data), last_state);
            last_state = count_of(data);
        }
    }
    EXPECT_EQ(reliable, FRAMES / 100);
}

TEST_F(WsTransport, AReaderTooSlowForReliableMessagesIsLetGo) {
    Client& a = joined();
    const int id = a.t->my_id();
    size_t most = 0;
    // Reliable messages cannot replace one another, so the backlog grows until the host drops the
    // client, which ends the loop; 3000 is a bound in case it does not.
    for (uint32_t f = 0; f < 3000 && host_ear.left.empty(); ++f) {
        host->send(PEER_ALL, 0, Delivery::RELIABLE, counted(f, 1000));
        host->flush();
        host->poll();
        most = std::max(most, host->backlog(id));
    }
    EXPECT_EQ(host_ear.left, std::vector<int>{id});
    // The backlog may pass its limit by the message that broke it: 1000 bytes of data, with 100 to
    // spare for its framing.
    EXPECT_LE(most, WS_MAX_BACKLOG + 1100);
}

// A socket of the test's own, speaking raw bytes to the host.
struct RawPeer {
    TcpSocket socket;
    Bytes in;
    bool ended = false;

    explicit RawPeer(uint16_t port) : socket(TcpSocket::connect("127.0.0.1", port)) {}
    void say(std::string_view text) { say(Bytes(text.begin(), text.end())); }
    // Writes until the socket has taken everything or is no longer valid. A write may accept part
    // of the bytes, so `at` moves on by n. The host is not polled meanwhile, so the bytes have to
    // fit into the socket buffers.
    void say(const Bytes& bytes) {
        size_t at = 0;
        until([&] { return at == bytes.size() || !socket.valid(); },
              [&] {
                  size_t n = 0;
                  socket.write(std::span(bytes).subspan(at), n);
                  at += n;
              });
    }
    void read() {
        // Adds what has arrived to `in`, and stops asking once the host has closed the connection.
        if (!ended && socket.read(in, 1 << 16) == TcpSocket::Io::CLOSED) ended = true;
    }
    std::string text() const { return std::string(in.begin(), in.end()); }
};

TEST_F(WsTransport, AnswersEveryKindOfRequestWithAClearStatus) {
    // The expected text is the start of the answer, so the wording after most codes is left open.
    // The request with zero bytes is given its length of 13, since a plain literal would end at
    // the first zero.
    const std::pair<std::string, std::string> cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK\r\n"},
        {"HEAD / HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK\r\n"},
        {"GET /../../../../etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 "},
        {"GET /" + std::string(4000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414 "},
        {"GET / HTTP/1.1\r\nCookie: " + std::string(20000, 'c') + "\r\n\r\n", "HTTP/1.1 431 "},
        {"GET / HTTP/3.0\r\n\r\n", "HTTP/1.1 505 "},
        {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\n\n", 13), "HTTP/1.1 400 "},
        {"GET /ws HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 "},
    };
    for (const auto& [request, status] : cases) {
        RawPeer peer(host->port());
        peer.say(request);
        // Waiting for the end of the connection also checks that the host closes it after the
        // answer, errors included.
        ASSERT_TRUE(pump([&] {
            peer.read();
            return peer.ended;
        })) << request.substr(0, 40);
        EXPECT_EQ(peer.text().substr(0, status.size()), status) << request.substr(0, 40);
    }
    RawPeer page(host->port());
    // The query is not part of the path that is looked up, so this gets the same page as "/".
    page.say("GET /?auto=join HTTP/1.1\r\n\r\n");
    pump([&] {
        page.read();
        return page.ended;
    });
    EXPECT_EQ(page.text().substr(page.text().size() - 3), "<p>");
}

// Upgrades and says hello by hand, so the test can send what no honest client would.
struct RawWs : RawPeer {
    // Stays 0 if the handshake does not finish, which tests check before they go on.
    int id = 0;
    size_t seen = 0;  // bytes of `in` already read as frames

    // Sends the upgrade and the protocol frame without waiting for the answer, so the host has to
    // keep the bytes that follow the request's head.
    RawWs(WsTransport& t, uint16_t port) : RawPeer(port) {
        say(ws_upgrade_request("127.0.0.1", WS_PATH, "dGhlIHNhbXBsZSBub25jZQ=="));
        Bytes frame;
        const uint8_t key[4] = {1, 2, 3, 4};
        put_ws_frame(frame, WsOpcode::BINARY, ws_u32_bytes(PROTOCOL), key);
        say(frame);
        // Parses `in` from its start on each turn until it holds the HTTP answer and one frame
        // behind it. That frame's payload is the id, and `seen` marks where later frames begin.
        t.pump([&] {
            read();
            const HttpParse p = parse_http_response(in);
            if (p.state != HttpParse::State::COMPLETE) return false;
            const WsParse f = parse_ws_frame(std::span(in).subspan(p.consumed), false, 64);
            if (f.state != WsParse::State::COMPLETE) return false;
            id = static_cast<int>(count_of(f.frame.payload));
            seen = p.consumed + f.consumed;
            return true;
        });
    }
    // The close code the host ended with, 0 for none.
    uint16_t close_code() const {
        // Steps over other frames, such as packets or keep-alives, until the close frame. An
        // unfinished frame at the end gives 0.
        for (size_t at = seen; at < in.size();) {
            const WsParse f = parse_ws_frame(std::span(in).subspan(at), false, 1 << 17);
            if (f.state != WsParse::State::COMPLETE) return 0;
            if (f.frame.opcode == WsOpcode::CLOSE && f.frame.payload.size() >= 2)
                return static_cast<uint16_t>(f.frame.payload[0] << 8 | f.frame.payload[1]);
            at += f.consumed;
        }
        return 0;
    }
};

TEST_F(WsTransport, HostileFramesCostTheirSenderItsPlaceAndNobodyElseTheirs) {
    Client& honest = joined();
    const uint8_t key[4] = {5, 6, 7, 8};
    auto masked = [&](WsOpcode op, const Bytes& payload, bool fin = true) {
        Bytes f;
        put_ws_frame(f, op, payload, key);
        if (!fin) f[0] &= 0x7f;
        return f;
    };
    const std::pair<Bytes, uint16_t> cases[] = {
        {{0x82, 0xff, 0, 0, 0, 0, 0, 0x10, 0, 0, 1, 2, 3, 4}, WS_CLOSE_TOO_BIG},  // a megabyte announced
        {masked(WsOpcode::BINARY, Bytes(TRANSPORT_MAX_PACKET + 2)), WS_CLOSE_TOO_BIG},
        {{0x82, 0x02, 0x01, 0x02}, WS_CLOSE_PROTOCOL},  // unmasked
        {{0x83, 0x80, 1, 2, 3, 4}, WS_CLOSE_PROTOCOL},  // no such opcode
        {masked(WsOpcode::PING, {1}, false), WS_CLOSE_PROTOCOL},
        {masked(WsOpcode::TEXT, {'h', 'i'}), WS_CLOSE_UNSUPPORTED},
    };
    for (const auto& [bytes, code] : cases) {
        // The honest client holds one of the two seats, so this handshake succeeds only if the
        // previous turn's sender has lost its place.
        RawWs raw(*this, host->port());
        ASSERT_NE(raw.id, 0);
        raw.say(bytes);
        ASSERT_TRUE(pump([&] {
            raw.read();
            return raw.ended;
        }));
        EXPECT_EQ(raw.close_code(), code);
        ASSERT_FALSE(host_ear.left.empty());
        EXPECT_EQ(host_ear.left.back(), raw.id);
        // Cleared so that the count of 1 below can only mean the packet sent now, proving that the
        // honest link still works.
        host_ear.got.clear();
        honest.t->send(PEER_HOST, 0, Delivery::RELIABLE, Bytes{42});
        EXPECT_TRUE(pump([&] { return host_ear.got.size() == 1; }));
    }
    EXPECT_EQ(host->peers(), std::vector<int>{honest.t->my_id()});
}

// When every place is taken, a newcomer takes the place of the oldest socket still sending its
// request, never that of a browser in the middle of a download.
TEST(HttpServer, ANewcomerPushesOutTheOldestIdleSocketAndNoDownload) {
    FakeClock clock;
    HttpSite site;
    // Eight megabytes, far more than the socket buffers take, keep this download unfinished while
    // the test does not read it.
    site.add("/big", "application/octet-stream", Bytes(8 << 20, 0x42));
    HttpServer::Limits limits;
    limits.max_connections = 4;
    HttpServer server(site, clock, limits);
    int error = 0;
    ASSERT_TRUE(server.listen("127.0.0.1", 0, error)) << error;
    auto settle = [&](auto done) { return until(done, [&] { server.poll(); }); };

    RawPeer download(server.port());
    download.say("GET /big HTTP/1.1\r\n\r\n");
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 10; ++i) {
        idle.push_back(std::make_unique<RawPeer>(server.port()));
        ASSERT_TRUE(settle([&] {
            for (auto& p : idle) p->read();
            // The download holds one place, so the count goes 2, 3, 4 and then stays at 4: from
            // the fourth idle socket on, each newcomer costs an older one its place.
            return server.connections() == std::min<size_t>(idle.size() + 1, 4);
        }));
    }
    // The six oldest idle sockets were let go; the three newest and the download stay.
    ASSERT_TRUE(settle([&] {
        for (auto& p : idle) p->read();
        return std::count_if(idle.begin(), idle.end(), [](const auto& p) { return p->ended; }) == 7;
    }));
    // Ten idle sockets compete for the three places beside the download, so 0 to 6 have ended and
    // 7 to 9 are still open.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(idle[i]->ended, i < 7) << i;
    ASSERT_TRUE(settle([&] {
        download.read();
        return download.ended;
    }));
    EXPECT_EQ(download.text().substr(0, 17), "HTTP/1.1 200 OK\r\n");
    // The body alone is 8 << 20 bytes and the head comes on top, so a download cut short would
    // fail here.
    EXPECT_GT(download.in.size(), size_t{8 << 20});
}

TEST_F(WsTransport, HundredsOfHalfOpenSocketsKeepNoHonestBrowserOut) {
    std::vector<RawPeer> idle;
    // Room for the 200 sockets and the mute one, so adding to the vector does not move them and
    // the references taken below stay valid.
    idle.reserve(201);
    for (int i = 0; i < 200; ++i) {
        RawPeer& p = idle.emplace_back(host->port());
        // Half the sockets stop in the middle of the request line and the other half say nothing
        // at all.
        if (i % 2) p.say("GET / HTT");
    }
    // And one that upgrades but never says which protocol it speaks.
    RawPeer& mute = idle.emplace_back(host->port());
    mute.say(ws_upgrade_request("127.0.0.1", WS_PATH, "dGhlIHNhbXBsZSBub25jZQ=="));
    // Gives the host some rounds to accept the crowd before the honest browser arrives.
    for (int i = 0; i < 10; ++i) step();

    RawPeer page(host->port());
    page.say("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(pump([&] {
        page.read();
        return page.ended;
    }));
    EXPECT_EQ(page.text().substr(0, 17), "HTTP/1.1 200 OK\r\n");
    Client& browser = joined();
    ASSERT_TRUE(browser.ear->connected);
    // Past the deadline for a request, every socket still waiting is closed; the player stays.
    for (int i = 0; i < 7; ++i) {
        clock.advance_sec(1.0);
        step();
    }
    // Reads 0 although a player is linked: an upgraded client that has joined counts under peers()
    // and no longer here.
    EXPECT_EQ(host->connections(), 0u);
    EXPECT_EQ(host->peers(), std::vector<int>{browser.t->my_id()});
    EXPECT_TRUE(pump([&] {
        for (RawPeer& p : idle) p.read();
        return std::all_of(idle.begin(), idle.end(), [](const RawPeer& p) { return p.ended; });
    }));
}

}  // namespace
