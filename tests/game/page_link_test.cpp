/*
 * Checks which of a machine's IPv4 addresses ends up in the page's link.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/page_link.h"

using namespace game;

namespace {

TEST(PageLink, APrivateNetworkAddressComesBeforeAnyOther) {
    struct Case {
        std::vector<std::string> ipv4s;
        const char* want;
    } cases[] = {
        {{}, ""},
        {{"192.168.0.5"}, "http://192.168.0.5:24692/"},
        {{"203.0.113.7", "10.1.2.3"}, "http://10.1.2.3:24692/"},
        {{"172.15.0.1", "172.16.4.2"}, "http://172.16.4.2:24692/"},
        {{"172.32.0.1", "172.31.9.9"}, "http://172.31.9.9:24692/"},
        {{"192.169.0.1", "192.168.1.20", "10.0.0.2"}, "http://192.168.1.20:24692/"},
        {{"203.0.113.7", "198.51.100.1"}, "http://203.0.113.7:24692/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(page_link(c.ipv4s, PAGE_PORT), c.want);
    }
}

}  // namespace
