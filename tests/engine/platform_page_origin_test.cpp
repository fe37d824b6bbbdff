/*
 * Feeds host and port strings to parse_page_origin and compares the result with a wanted origin,
 * where nullopt means the pair must be refused. The brackets of an IPv6 host are stripped on the
 * way, and outside a browser page_origin yields nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/page_origin.h"

using namespace tob;

namespace {

struct Case {
    const char* host;
    const char* port;
    std::optional<PageOrigin> want;
};

TEST(PageOrigin, TakesTheHostAndANumberedPortOnly) {
    const Case cases[] = {
        {"192.168.0.5", "24692", PageOrigin{"192.168.0.5", 24692}},
        {"[::1]", "24692", PageOrigin{"::1", 24692}},
        {"host.lan", "80", PageOrigin{"host.lan", 80}},
        {"192.168.0.5", "", std::nullopt},
        {"192.168.0.5", "0", std::nullopt},
        {"192.168.0.5", "65536", std::nullopt},
        {"192.168.0.5", "24692x", std::nullopt},
        {"192.168.0.5", "-1", std::nullopt},
        {"", "24692", std::nullopt},
        {"[]", "24692", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PageOrigin> got = parse_page_origin(c.host, c.port);
        SCOPED_TRACE(std::string(c.host) + " : " + c.port);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        // Both are empty here, since the assertion above ends the test on a mismatch; going on
        // would dereference an empty optional.
        if (!got) continue;
        EXPECT_EQ(got->host, c.want->host);
        EXPECT_EQ(got->port, c.want->port);
    }
}

TEST(PageOrigin, NoneOutsideABrowser) {
    EXPECT_FALSE(page_origin().has_value());
}

}  // namespace
