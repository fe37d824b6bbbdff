/*
 * Checks the command line texts: which arguments are answered with a text instead of starting the
 * game, and whether the manual page agrees with the usage text. Everything is compared as strings,
 * with the version passed in, so no game is started.
 */
#include "game/shell/usage.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct AnswerCase {
    std::vector<std::string> args;
    const char* starts_with;  // null: the game starts
};

class AnswerWithoutStarting : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerWithoutStarting, OnlyHelpAndVersionAnswer) {
    const auto answer = answer_without_starting(GetParam().args, "1.2.3");
    // A null expectation asks for no answer at all, and the test ends there because there is no
    // text to compare.
    if (!GetParam().starts_with) {
        EXPECT_FALSE(answer);
        return;
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with(GetParam().starts_with)) << *answer;
}

// Only the full options count: "help", "-h" and "version" start the game. An option is found
// behind other arguments too, and with both given help wins over version.
INSTANTIATE_TEST_SUITE_P(Cases, AnswerWithoutStarting,
                         ::testing::Values(AnswerCase{{}, nullptr}, AnswerCase{{"--auto=menu"}, nullptr},
                                           AnswerCase{{"help", "-h", "version"}, nullptr},
                                           AnswerCase{{"--help"}, "사용법: tobbelin"},
                                           AnswerCase{{"--auto=host", "--help"}, "사용법: tobbelin"},
                                           AnswerCase{{"--version"}, "tobbelin 1.2.3\n"},
                                           AnswerCase{{"--help", "--version"}, "사용법: tobbelin"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ManualPage, HasEveryOptionOfTheUsageWithItsDashesEscaped) {
    const std::string usage = usage_text();
    const std::string page = manual_page("1.2.3");
    // Searching backwards from position 0 can match only at the very start, so the page has to
    // begin with this header.
    EXPECT_EQ(page.rfind(".TH TOBBELIN 6 \"\" \"tobbelin 1.2.3\"", 0), 0u);
    // The newline after each option makes it end its line, so a longer option with the same
    // beginning does not count.
    for (const char* option : {"help", "version", "touchui", "auto=MODE", "ip=ADDR", "shots=DIR"}) {
        EXPECT_NE(usage.find(std::string("  --") + option + "\n"), std::string::npos) << option;
        EXPECT_NE(page.find(std::string(".B \\-\\-") + option + "\n"), std::string::npos) << option;
    }
    // A text line that roff would read as a request would vanish from the page.
    for (size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1)) {
        // On the last line find() returns npos; the length then becomes huge and substr() cuts it
        // off at the end of the page. The walk starts after the first newline, so the header line
        // is not looked at here.
        const std::string line = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
        if (line.empty() || line[0] != '.') continue;
        EXPECT_TRUE(line == ".TP" || line.starts_with(".B ") || line.starts_with(".SH ") ||
                    line.starts_with(".I "))
            << line;
    }
}

}  // namespace
