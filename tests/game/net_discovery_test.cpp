// Discovery with injected datagrams: nothing here opens a real socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/net/udp_socket_memory.h"
#include "game/shell/net_host_finder.h"
#include "peers.h"

namespace {

using testpeers::Peer;
using testpeers::Peers;

// Every peer made by add() uses this port, so a socket on any other port must belong to a scan.
constexpr uint16_t DISC = 32691;

// All peers share one in-memory datagram network. A test starts a mode, fetches the socket that
// mode opened, queues datagrams on it with deliver(), advances the peers with w.step() and then
// reads what the socket sent.
class Discovery : public ::testing::Test {
  protected:
    // Connects the peer to the shared network but starts no mode. Both fields must be set before
    // host_game() or start_scan(), since a peer taken straight from w.add() has no network and
    // cannot scan.
    Peer& add(const std::string& name) {
        Peer& p = w.add(name);
        p.discovery->datagrams = &datagrams;
        p.discovery->port = DISC;
        return p;
    }
    // host_game() returns an empty string on success and the error text otherwise. The check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    Peer& host(const std::string& name, int bots = 0) {
        Peer& h = add(name);
        EXPECT_EQ(h.net->host_game(), "");
        h.game->host_begin(bots);
        return h;
    }
    // The scanner's socket: the only one not on the discovery port.
    tob::MemoryDatagramSocket* scanner() const {
        // Null when nobody scans. A new start_scan() may replace the socket, so tests fetch the
        // pointer again after one.
        for (auto* s : datagrams.sockets())
            if (s->port() != DISC) return s;
        return nullptr;
    }

    Peers w;
    tob::MemoryDatagramNetwork datagrams;
};

TEST_F(Discovery, HostAnswersWithItsNameAndTheRegisteredHumansWhileItsRoundRuns) {
    Peer& h = host("방장", 3);
    // With the host this makes two registered players. The three bots stay out of the number, so
    // the answer below ends in 2, not 5.
    w.join("민지");
    w.run(20.0);  // well into the round
    ASSERT_NE(h.game->round().phase, game::WAIT);
    ASSERT_EQ(h.net->players.size(), 2u);  // the bots are not registered

    tob::MemoryDatagramSocket* s = datagrams.socket(DISC);
    ASSERT_NE(s, nullptr);
    // The answer must go back to the port the query came from, 50123, and not to the discovery
    // port.
    s->deliver("10.1.2.3", 50123, "ZQ?");
    w.step();
    ASSERT_EQ(s->sent.size(), 1u);
    EXPECT_EQ(s->sent[0].address, "10.1.2.3");
    EXPECT_EQ(s->sent[0].port, 50123);
    EXPECT_EQ(s->sent[0].data, "ZQ!|방장|2");
}

TEST_F(Discovery, HostAnswersNothingButTheExactQuery) {
    host("방장");
    tob::MemoryDatagramSocket* s = datagrams.socket(DISC);
    ASSERT_NE(s, nullptr);
    // Near misses: a trailing space, lower case, a cut-off query, an empty datagram, a reply and a
    // doubled query. All are queued before a single step, so an answer to any one of them fails
    // the test.
    for (const char* text : {"ZQ? ", "zq?", "ZQ", "", "ZQ!|가짜|3", "ZQ?ZQ?"})
        s->deliver("10.1.2.3", 5000, text);
    w.step();
    EXPECT_TRUE(s->sent.empty());
}

TEST_F(Discovery, HostAnswersOneAskerAFewTimesASecondWhateverItSends) {
    host("방장");
    tob::MemoryDatagramSocket* s = datagrams.socket(DISC);
    ASSERT_NE(s, nullptr);
    // A flood from one address: 100 queries a frame for two seconds.
    for (int frame = 0; frame < 120; ++frame) {
        // 120 frames make two seconds, so a frame is a sixtieth of a second and the host gets
        // 12000 queries in all.
        for (int i = 0; i < 100; ++i) s->deliver("10.1.2.3", 5000, "ZQ?");
        w.step();
    }
    // Counts over everything sent so far, as nothing clears the sent list in this test.
    const auto answered = [&](const std::string& address) {
        return std::count_if(s->sent.begin(), s->sent.end(),
                             [&](const auto& d) { return d.address == address; });
    };
    const double allowed =
        game::Discovery::ANSWERS_PER_SECOND * 3;  // a second's worth at once, then two seconds
    // The lower bound matters too: a host that went silent under the flood would pass the upper
    // one.
    EXPECT_GE(answered("10.1.2.3"), 4);
    EXPECT_LE(answered("10.1.2.3"), allowed);
    // Another asker meanwhile is answered at once.
    s->deliver("10.1.2.4", 5000, "ZQ?");
    w.step();
    EXPECT_EQ(answered("10.1.2.4"), 1);
    // Forged askers by the thousand get a second's worth of the answers for everybody at most.
    const size_t before = s->sent.size();
    // The two last numbers run from 0.0 to 7.249, which makes 2000 different addresses. No source
    // asks twice, so only the limit shared by everybody can hold the answers down.
    for (int i = 0; i < 2000; ++i)
        s->deliver("10.9." + std::to_string(i / 250) + "." + std::to_string(i % 250), 5000, "ZQ?");
    w.step();
    EXPECT_LE(s->sent.size() - before, game::Discovery::ALL_ANSWERS_PER_SECOND);
}

// A thousand forged sources asking as fast as they can, for four seconds: a real scanner, which
// asks once every two seconds, is still answered at once each time, and the host sends no more
// than its budget for everybody.
TEST_F(Discovery, AFloodFromAThousandSourcesLocksNoScannerOut) {
    host("방장");
    tob::MemoryDatagramSocket* s = datagrams.socket(DISC);
    ASSERT_NE(s, nullptr);
    // Gives a different address for each i below 1000: source(999) is 10.7.3.249.
    const auto source = [](int i) {
        return "10.7." + std::to_string(i / 250) + "." + std::to_string(i % 250);
    };
    int scans = 0, answered_scans = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Each source asks twice a frame, so 2000 queries are already waiting when the scanner's
        // is queued behind them.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 1000; ++i) s->deliver(source(i), 5000, "ZQ?");
        // True at frames 60 and 180: two scans two seconds apart, the first after a full second of
        // flood.
        const bool scanning = frame % 120 == 60;
        if (scanning) {
            ++scans;
            s->deliver("192.168.0.20", 40000, "ZQ?");
        }
        // Cleared before the step so that the checks see only this frame's answers. An answer that
        // came a frame late would not count for the scanner.
        s->sent.clear();
        w.step();
        if (scanning)
            answered_scans += std::count_if(s->sent.begin(), s->sent.end(), [](const auto& d) {
                return d.address == "192.168.0.20" && d.port == 40000;
            });
        EXPECT_LE(s->sent.size(), game::Discovery::ALL_ANSWERS_PER_SECOND) << frame;
    }
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(answered_scans, 2);
}

// A raw reply, and the name and player count the entry made from it must show.
struct ReplyCase {
    const char* text;
    const char* name;
    int count;
};

TEST_F(Discovery, RepliesBecomeEntriesEvenWhenMalformed) {
    // A missing or empty name becomes "?" and a missing or empty count 1. A count that is no plain
    // number, is negative or does not fit an int becomes 0, while a large one that fits is cut to
    // 16. Fields after the count are ignored. Names lose outer spaces, control characters and
    // invalid bytes, and end after twelve characters.
    const ReplyCase cases[] = {
        {"ZQ!|민지|3", "민지", 3},
        {"ZQ!|민지", "민지", 1},
        {"ZQ!|", "?", 1},
        {"ZQ!||", "?", 1},
        {"ZQ!|민지|", "민지", 1},
        {"ZQ!|민지|많음", "민지", 0},
        {"ZQ!|민지|3명", "민지", 0},
        {"ZQ!|민지|-2", "민지", 0},
        {"ZQ!|민지|99999999999", "민지", 0},
        {"ZQ!|민지|2000000", "민지", 16},
        {"ZQ!|민지|4|덤", "민지", 4},
        {"ZQ!|  스무글자가넘는아주아주긴이름입니다요  |2", "스무글자가넘는아주아주긴", 2},
        {"ZQ!|\x01\xff민지\n|2", "민지", 2},
    };
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    int updates = 0;
    // Connected once for all cases, so updates is set back to 0 in each round of the loop.
    c.discovery->hosts_updated.connect([&] { ++updates; });
    for (const ReplyCase& rc : cases) {
        SCOPED_TRACE(rc.text);
        // Without the restart the entry of the previous case would still be listed under the same
        // address.
        c.discovery->start_scan();  // a fresh list
        s = scanner();
        updates = 0;
        s->deliver("192.168.0.9", DISC, rc.text);
        w.step();
        ASSERT_EQ(c.discovery->found_hosts().size(), 1u);
        const game::FoundHostRecord& r = c.discovery->found_hosts().at("192.168.0.9");
        EXPECT_EQ(r.name, rc.name);
        EXPECT_EQ(r.count, rc.count);
        // No time passes between the step and this check, so the entry must carry exactly the
        // current local time.
        EXPECT_DOUBLE_EQ(r.seen, c.net->local_time());
        EXPECT_EQ(updates, 1);
    }
}

TEST_F(Discovery, ScannerIgnoresQueriesAndForeignText) {
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    // Lets the scan's own query go out first. Any growth of the sent list after that would be an
    // answer to one of the texts below.
    w.step();
    const size_t queries = s->sent.size();
    // "ZQ!" without the separator is no reply, whereas "ZQ!|" is one and gives an entry named "?".
    for (const char* text : {"ZQ?", "ZQ!", "zq!|민지|2", "XZQ!|민지|2", ""})
        s->deliver("192.168.0.9", DISC, text);
    w.step();
    EXPECT_TRUE(c.discovery->found_hosts().empty());
    EXPECT_EQ(s->sent.size(), queries);
}

// Builds the exact order of one scan: the general broadcast, then for each prefix its .255 address
// followed by .1 to .254. Prefixes end in a dot, as in "10.0.0.".
std::vector<std::string> expected_targets(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out{"255.255.255.255"};
    for (const std::string& p : prefixes) {
        out.push_back(p + "255");
        for (int i = 1; i <= 254; ++i) out.push_back(p + std::to_string(i));
    }
    return out;
}

TEST_F(Discovery, ScanQueriesTheBroadcastThenEveryAddressOfEachDistinctNetwork) {
    // Loopback, the 169.254 address and the one with three parts are left out. The second wlan0
    // address is listed but adds no queries, because its first three numbers match the first
    // one's. The wide mask of eth1 does not widen the scan: only 10.0.0.x is asked.
    datagrams.addresses = {
        {"lo", "127.0.0.1", "255.0.0.0", ""},
        {"wlan0", "192.168.1.23", "255.255.255.0", "192.168.1.255"},
        {"eth0", "169.254.7.7", "255.255.0.0", "169.254.255.255"},
        {"eth1", "10.0.0.5", "255.0.0.0", "10.255.255.255"},
        {"wlan0", "192.168.1.77", "255.255.255.0", "192.168.1.255"},
        {"odd", "10.0.5", "", ""},
    };
    Peer& c = add("찾는이");
    EXPECT_EQ(c.discovery->local_ipv4s(),
              (std::vector<std::string>{"192.168.1.23", "10.0.0.5", "192.168.1.77"}));
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    w.step();
    const std::vector<std::string> want = expected_targets({"192.168.1.", "10.0.0."});
    // One broadcast and 255 addresses for each of two networks: 1 + 2 * 255 = 511. With no limit
    // on the socket's room they all leave in one step.
    ASSERT_EQ(s->sent.size(), 511u);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(s->sent[i].address, want[i]) << "query " << i;
        ASSERT_EQ(s->sent[i].port, DISC);
        ASSERT_EQ(s->sent[i].data, "ZQ?");
    }
}

// A send buffer that fills up part way through a scan only delays the rest: every scan queries
// each of its addresses once, and answers wait the same way.
TEST_F(Discovery, AFullSendBufferDelaysQueriesAndAnswersButLosesNone) {
    datagrams.addresses = {{"wlan0", "192.168.1.23", "255.255.255.0", "192.168.1.255"},
                           {"eth1", "10.0.0.5", "255.0.0.0", "10.255.255.255"}};
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    for (int scan = 0; scan < 2; ++scan) {
        s->sent.clear();
        for (int frame = 0; frame < 30; ++frame) {
            // Room is given anew each frame, so the 511 queries need six frames: five of 100 and
            // one of 11. The thirty frames leave plenty to spare.
            s->room = 100;
            w.step();
        }
        const std::vector<std::string> want = expected_targets({"192.168.1.", "10.0.0."});
        ASSERT_EQ(s->sent.size(), want.size()) << "scan " << scan;
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(s->sent[i].address, want[i]) << "query " << i;
        // The thirty frames above took half a second, so this fills up one scan interval and the
        // next round of the loop meets the next scan.
        w.run(game::Discovery::SCAN_INTERVAL - 0.5);
    }

    host("방장");
    tob::MemoryDatagramSocket* h = datagrams.socket(DISC);
    ASSERT_NE(h, nullptr);
    // With no room the three answers must wait, then leave in the order of the queries: at most
    // two in the next step and the rest in the one after.
    h->room = 0;
    for (int i = 0; i < 3; ++i) h->deliver("10.1.2." + std::to_string(i), 5000, "ZQ?");
    w.step();
    EXPECT_TRUE(h->sent.empty());
    h->room = 2;
    w.step();
    h->room = 5;
    w.step();
    ASSERT_EQ(h->sent.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h->sent[i].address, "10.1.2." + std::to_string(i));
}

TEST_F(Discovery, DeviceWithoutUsableAddressStillBroadcasts) {
    // Loopback alone gives no network to go through, which leaves the broadcast as the only query.
    datagrams.addresses = {{"lo", "127.0.0.1", "255.0.0.0", ""}};
    Peer& c = add("찾는이");
    EXPECT_TRUE(c.discovery->local_ipv4s().empty());
    c.discovery->start_scan();
    w.step();
    ASSERT_NE(scanner(), nullptr);
    ASSERT_EQ(scanner()->sent.size(), 1u);
    EXPECT_EQ(scanner()->sent[0].address, "255.255.255.255");
}

TEST_F(Discovery, ScansGoOutAtOnceThenEveryTwoSeconds) {
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    // No addresses are set here, so each scan is a single broadcast and the number of datagrams
    // equals the number of scans.
    w.step();
    EXPECT_EQ(s->sent.size(), 1u);
    w.run(1.9);
    EXPECT_EQ(s->sent.size(), 1u);
    w.run(0.2);
    EXPECT_EQ(s->sent.size(), 2u);
    // 8.1 seconds have now passed, with scans at 0, 2, 4, 6 and 8 seconds: five in all.
    w.run(6.0);
    EXPECT_EQ(s->sent.size(), 5u);
}

TEST_F(Discovery, SilentHostExpiresAfterSevenSecondsAtTheNextTwoSecondTest) {
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    w.run(0.5);
    s->deliver("192.168.0.9", DISC, "ZQ!|조용한방|2");  // answers once, then never again
    s->deliver("192.168.0.10", DISC, "ZQ!|살아있는방|1");
    w.step();
    // Ages are measured from the moment the reply was taken in, not from the start of the scan.
    const double seen = c.discovery->found_hosts().at("192.168.0.9").seen;
    int updates = 0;
    c.discovery->hosts_updated.connect([&] { ++updates; });

    double gone_at = -1.0;
    // Twelve seconds reach past the latest moment the silent host may go, which is expiry plus one
    // scan interval.
    while (c.net->local_time() - seen < 12.0) {
        // The live host answers every query it gets.
        const size_t before = s->sent.size();
        w.step();
        // A growing sent list means a new query went out. The reply is queued after the step and
        // so is read in the next one.
        if (s->sent.size() > before) s->deliver("192.168.0.10", DISC, "ZQ!|살아있는방|1");
        if (gone_at < 0 && !c.discovery->found_hosts().count("192.168.0.9"))
            gone_at = c.net->local_time() - seen;
    }
    EXPECT_GT(gone_at, game::Discovery::HOST_EXPIRY);
    // Expiry is tested only once per interval, so an entry can outlive its seven seconds by up to
    // two more. The 0.05 allows for whole frames.
    EXPECT_LE(gone_at, game::Discovery::HOST_EXPIRY + game::Discovery::SCAN_INTERVAL + 0.05);
    EXPECT_TRUE(c.discovery->found_hosts().count("192.168.0.10"));
    EXPECT_GE(updates, 1);
}

TEST_F(Discovery, ExpiryRaisesHostsUpdatedOnceWhenTheListShrinks) {
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    s->deliver("192.168.0.9", DISC, "ZQ!|가|1");
    s->deliver("192.168.0.8", DISC, "ZQ!|나|1");
    w.step();
    int updates = 0;
    // Connected after both replies were read, so only the expiry is counted. The two entries have
    // the same age and go in the same test, which must raise one signal and not two.
    c.discovery->hosts_updated.connect([&] { ++updates; });
    w.run(10.0);
    EXPECT_TRUE(c.discovery->found_hosts().empty());
    EXPECT_EQ(updates, 1);
}

TEST_F(Discovery, ModesReplaceEachOtherAndLeavingStopsThem) {
    Peer& p = add("나");
    p.discovery->start_scan();
    EXPECT_EQ(p.discovery->mode(), game::Discovery::SCAN);
    scanner()->deliver("192.168.0.9", DISC, "ZQ!|가|1");
    w.step();
    ASSERT_EQ(p.discovery->found_hosts().size(), 1u);

    // Stopping closes the socket but leaves the results in place.
    p.discovery->stop();
    EXPECT_EQ(p.discovery->mode(), game::Discovery::OFF);
    EXPECT_TRUE(datagrams.sockets().empty());
    EXPECT_EQ(p.discovery->found_hosts().size(), 1u);  // kept for the list until a mode starts again

    p.discovery->start_scan();
    EXPECT_TRUE(p.discovery->found_hosts().empty());
    // Hosting while a scan runs must close the scan's socket, so the only one left is on the
    // discovery port.
    EXPECT_EQ(p.net->host_game(), "");
    EXPECT_EQ(p.discovery->mode(), game::Discovery::HOST);
    ASSERT_EQ(datagrams.sockets().size(), 1u);
    EXPECT_NE(datagrams.socket(DISC), nullptr);

    p.net->leave();
    EXPECT_EQ(p.discovery->mode(), game::Discovery::OFF);
    EXPECT_TRUE(datagrams.sockets().empty());

    p.discovery->start_scan();
    // Joining ends a scan as well, whether or not the connection comes about.
    p.net->join_game("127.0.0.1");
    EXPECT_EQ(p.discovery->mode(), game::Discovery::OFF);
}

TEST_F(Discovery, TakenPortLeavesDiscoveryOffButTheGameHosts) {
    // Makes the network refuse the port, and must be set before host_game() tries to open it.
    datagrams.taken.insert(DISC);
    Peer& h = add("방장");
    EXPECT_EQ(h.net->host_game(), "");
    EXPECT_TRUE(h.net->online);
    EXPECT_EQ(h.discovery->mode(), game::Discovery::OFF);
    // Runs a frame with discovery off, to show that stepping needs no open socket.
    w.step();
}

TEST_F(Discovery, WithoutADatagramNetworkNothingStarts) {
    // Taken from w directly and not through add(), so discovery has no datagram network.
    Peer& p = w.add("나");
    p.discovery->start_scan();
    EXPECT_EQ(p.discovery->mode(), game::Discovery::OFF);
    EXPECT_TRUE(p.discovery->local_ipv4s().empty());
    w.step();
}

TEST_F(Discovery, HandlerThatStopsDiscoveryEndsThePoll) {
    Peer& c = add("찾는이");
    c.discovery->start_scan();
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    int updates = 0;
    // The handler closes the socket from inside the poll that raised the signal, so the poll must
    // not touch it afterwards. Both replies are still listed because the signal comes after the
    // whole batch was read. From here on s may no longer be used.
    c.discovery->hosts_updated.connect([&] {
        ++updates;
        c.discovery->stop();
    });
    s->deliver("192.168.0.9", DISC, "ZQ!|가|1");
    s->deliver("192.168.0.8", DISC, "ZQ!|나|1");
    w.step();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(c.discovery->found_hosts().size(), 2u);
    EXPECT_EQ(c.discovery->mode(), game::Discovery::OFF);
    EXPECT_EQ(scanner(), nullptr);
}

// Forged replies from a thousand addresses off the networks we scan, many times over: the list stays
// short, the host on our own network stays in it, the dialog hears of it once a frame, and a source
// that answers more often than anyone asks is heard at most four times a second.
TEST_F(Discovery, ForgedRepliesFillNoMoreThanTheBoundedListAndCannotPushOutOurNetwork) {
    datagrams.addresses = {{"wlan0", "192.168.0.5", "255.255.255.0", "192.168.0.255"}};
    Peer& c = add("찾는이");
    int updates = 0;
    c.discovery->hosts_updated.connect([&] { ++updates; });
    c.discovery->start_scan();
    w.step();  // the first scan
    tob::MemoryDatagramSocket* s = scanner();
    ASSERT_NE(s, nullptr);
    s->deliver("192.168.0.9", DISC, "ZQ!|진짜 방|2");
    w.step();
    ASSERT_EQ(updates, 1);
    for (int frame = 0; frame < 10; ++frame) {
        for (int i = 0; i < 1000; ++i)
            s->deliver("10.80." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1), DISC,
                       "ZQ!|가짜|9");
        w.step();
        ASSERT_LE(c.discovery->found_hosts().size(), game::Discovery::MAX_FOUND_HOSTS);
        ASSERT_TRUE(c.discovery->found_hosts().contains("192.168.0.9"));
    }
    // One for the real host and one for each of the ten flooded frames, however many replies a
    // frame held.
    EXPECT_EQ(updates, 11);

    // One source, a hundred replies in every frame for a second.
    c.discovery->start_scan();  // a fresh list
    s = scanner();
    // Taken after the restart, so only signals from the second part count.
    const auto accepted_before = updates;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 100; ++i)
            s->deliver("192.168.0.20", DISC, "ZQ!|빠른 방|" + std::to_string(frame));
        w.step();
    }
    EXPECT_LE(updates - accepted_before, 4);
    // The limit must slow the source down, not shut it out.
    EXPECT_GE(updates - accepted_before, 3);
}

TEST_F(Discovery, FinderListsTheFoundHostsForTheJoinDialog) {
    Peer& c = add("찾는이");
    // Wraps the peer's own discovery, so starting and stopping the finder changes that peer's
    // mode.
    game::NetHostFinder finder(*c.discovery);
    int updates = 0;
    finder.hosts_updated.connect([&] { ++updates; });
    finder.start_discovery();
    ASSERT_NE(scanner(), nullptr);
    scanner()->deliver("192.168.0.9", DISC, "ZQ!|가|3");
    scanner()->deliver("192.168.0.12", DISC, "ZQ!|나|1");
    w.step();
    const std::vector<game::FoundHost> hosts = finder.found_hosts();
    ASSERT_EQ(hosts.size(), 2u);
    // The order follows the address as text: ".12" comes before ".9" because "1" sorts before "9".
    // Order of arrival or of name would put the other host first.
    EXPECT_EQ(hosts[0].address, "192.168.0.12");
    EXPECT_EQ(hosts[0].name, "나");
    EXPECT_EQ(hosts[1].address, "192.168.0.9");
    EXPECT_EQ(hosts[1].count, 3);
    EXPECT_EQ(updates, 1);
    finder.stop_discovery();
    EXPECT_EQ(c.discovery->mode(), game::Discovery::OFF);
}

}  // namespace
