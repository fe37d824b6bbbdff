#include "game/session/discovery_wire.h"

#include <gtest/gtest.h>

namespace {

// What a scanner reads from a host's answer is the host's name as a registered one would be shown,
// and its player count, whatever the host called itself.
TEST(DiscoveryWire, AScannerReadsTheHostsCleanNameAndCountFromItsAnswer) {
    struct Case {
        const char* host_name;
        size_t players;
        game::DiscoveryReply read;
    };
    const Case cases[] = {
        {"방장", 2, {"방장", 2}}, {"민지의 방", 16, {"민지의 방", 16}}, {"꽉 찬 방", 40, {"꽉 찬 방", 16}},
        {"a|b", 3, {"ab", 3}},    {" 민지 | 방 ", 5, {"민지  방", 5}},  {"||", 4, {"?", 4}},
        {"", 1, {"?", 1}},
    };
    for (const Case& c : cases) {
        const std::string reply = game::discovery_reply(c.host_name, c.players);
        EXPECT_TRUE(game::is_discovery_reply(reply)) << c.host_name;
        EXPECT_FALSE(game::is_discovery_query(reply)) << c.host_name;
        const game::DiscoveryReply read = game::read_discovery_reply(reply);
        EXPECT_EQ(read.name, c.read.name) << c.host_name;
        EXPECT_EQ(read.count, c.read.count) << c.host_name;
    }
}

}  // namespace
