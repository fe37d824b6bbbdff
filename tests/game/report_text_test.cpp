/*
 * Checks that text from players is quoted so that a report stays on one line and parses as JSON,
 * with quotes, backslashes and control characters escaped and other text left as it is.
 */
#include <gtest/gtest.h>

#include "game/shell/report_text.h"

using namespace game;

TEST(ReportText, QuotedTextKeepsToItsQuotesAndItsLine) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"민지", "\"민지\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines\r\t", "\"two\\u000alines\\u000d\\u0009\""},
        {"\x7f", "\"\\u007f\""},
    };
    for (const auto& c : cases) EXPECT_EQ(json_quoted(c.text), c.printed) << c.text;
}

TEST(ReportText, HostsTableStaysOneParsableLineWhateverTheNames) {
    // The first name tries to close its string and add keys of its own; the second tries to start
    // a new line.
    const std::vector<FoundHost> hosts = {{"10.0.0.2", "\", \"count\": 99}, \"x\": {\"name\": \"", 3},
                                          {"10.0.0.3", "줄\n[auto] t9", 1}};
    EXPECT_EQ(hosts_table(hosts),
              "{\"10.0.0.2\": {\"name\": \"\\\", \\\"count\\\": 99}, \\\"x\\\": {\\\"name\\\": \\\"\", "
              "\"count\": 3}, "
              "\"10.0.0.3\": {\"name\": \"줄\\u000a[auto] t9\", \"count\": 1}}");
    EXPECT_EQ(hosts_table({}), "{}");
}
