/*
 * Joins one host through its ENet port and its WebSocket port at once and checks that both kinds
 * of client end up in the same round. Each test hosts first on the dual network, because the web
 * port is known only after hosting, and then adds desktops at the ENet port and browsers at the
 * web port. Traffic crosses real loopback sockets, so results are awaited with run_until before
 * they are compared.
 */
#include <gtest/gtest.h>

#include "engine/net/dual_network.h"
#include "engine/net/joint_host.h"
#include "engine/net/ws_host.h"
#include "engine/net/ws_network.h"
#include "loopback_peers.h"
#include "support/free_port.h"
#include "support/round_stage.h"

using namespace game;

namespace {

// A host that desktops join over ENet and browsers over its web port's WebSocket, on loopback:
// the browser here is the native WebSocket client, which speaks to the host as a page does.
class WebJoin : public testpeers::LoopbackPeers {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no peer is made while ENet
        // is not ready.
        ASSERT_TRUE(dual.enet.ready());
        dual.enet.bind_address = "127.0.0.1";
        // Zero leaves the choice of port to the system; web_port() reads the real number back
        // after hosting.
        dual.web_port = 0;
        port = tob::testing::free_udp_port();
    }
    testpeers::Peer& add(const std::string& name, tob::TransportFactory& factory, uint16_t at) {
        return add_on(factory, at, name);
    }
    // Relies on the host's transport being a JointHost whose part 1 is the WebSocket host, as the
    // static_cast does not check it. Any other transport gives 0, which the first test rejects.
    uint16_t web_port(Net& host) {
        auto* joint = dynamic_cast<tob::JointHost*>(host.rpc().transport());
        return joint ? static_cast<tob::WsHost&>(joint->part(1)).port() : 0;
    }

    tob::HttpSite site;
    tob::DualNetwork dual{clock, site};
    tob::WsNetwork web{clock, site};
    uint16_t port = 0;
};

TEST_F(WebJoin, ADesktopAndABrowserPlayOneRoundWithTheHost) {
    auto& host = add("방장", dual, port);
    ASSERT_EQ(host.net->host_game(), "");
    const uint16_t browsers_at = web_port(*host.net);
    ASSERT_NE(browsers_at, 0);
    // Shortened before host_begin so that the round reaches SEEK while run_until is still waiting.
    RoundStage::times(*host.game).wait = 0.3;
    RoundStage::times(*host.game).hide = 0.3;
    host.game->host_begin(1);
    auto& desktop = add("데스크톱", dual, port);
    auto& browser = add("휴대폰", web, browsers_at);
    desktop.net->join_game("127.0.0.1");
    browser.net->join_game("127.0.0.1");
    ASSERT_TRUE(run_until(
        [&] { return desktop.net->online && browser.net->online && host.net->players.size() == 3; }));
    ASSERT_TRUE(run_until(
        [&] { return desktop.game->round().phase == SEEK && browser.game->round().phase == SEEK; }));
    for (auto* p : {&desktop, &browser}) {
        EXPECT_EQ(p->net->players, host.net->players);
        EXPECT_EQ(p->game->round().participants, host.game->round().participants);
        EXPECT_EQ(p->game->round().round_id, host.game->round().round_id);
        EXPECT_NEAR(p->net->server_time(), host.net->server_time(), 0.02);
    }
    EXPECT_NE(desktop.net->my_id(), browser.net->my_id());

    // Each one's state reaches the other through the host.
    int at_desktop = 0, at_browser = 0;
    desktop.net->state_received.connect([&](int id, const PawnState&) { at_desktop = id; });
    browser.net->state_received.connect([&](int id, const PawnState&) { at_browser = id; });
    ASSERT_TRUE(run_until([&] {
        // Sent again on every poll, so the test does not hang on one state getting through.
        browser.net->send_state({1, 2, 3}, 0.0f, 1, -1);
        desktop.net->send_state({4, 5, 6}, 0.0f, 1, -1);
        return at_desktop == browser.net->my_id() && at_browser == desktop.net->my_id();
    }));

    std::string lost;
    browser.net->disconnected.connect([&](std::string m) { lost = m; });
    host.net->leave();
    ASSERT_TRUE(run_until([&] { return !lost.empty(); }));
    EXPECT_EQ(lost, "방장과 연결이 끊어졌어요.");
}

TEST_F(WebJoin, ABrowserTakesAPlaceOfTheRoomAndIsToldWhenItIsFull) {
    auto& host = add("방장", dual, port);
    ASSERT_EQ(host.net->host_game(), "");
    const uint16_t browsers_at = web_port(*host.net);
    // Even numbers are browsers and odd ones desktops, so both kinds draw on the same MAX_CLIENTS
    // places. The host is a player too, hence the MAX_CLIENTS + 1 expected below.
    for (int i = 0; i < MAX_CLIENTS; ++i) {
        auto& p = i % 2 ? add("데스크톱" + std::to_string(i), dual, port)
                        : add("폰" + std::to_string(i), web, browsers_at);
        p.net->join_game("127.0.0.1");
    }
    ASSERT_TRUE(
        run_until([&] { return host.net->players.size() == static_cast<size_t>(MAX_CLIENTS) + 1; }, 10.0));
    auto& late = add("늦은 폰", web, browsers_at);
    std::string failed;
    late.net->join_failed.connect([&](std::string m) { failed = m; });
    late.net->join_game("127.0.0.1");
    ASSERT_TRUE(run_until([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, "방이 가득 찼어요.");
    EXPECT_FALSE(late.net->online);
    // The refused browser must not have taken a place or pushed anyone out.
    EXPECT_EQ(host.net->players.size(), static_cast<size_t>(MAX_CLIENTS) + 1);
}

}  // namespace
