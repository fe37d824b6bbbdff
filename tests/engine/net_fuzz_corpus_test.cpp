// The seeds of the web port's fuzz targets, replayed whole and damaged.
#include <gtest/gtest.h>

#include "fuzz/corpus.h"
#include "fuzz/http_harness.h"
#include "fuzz/ws_harness.h"

namespace {

// The seeds are requests browsers really send: each is one complete head.
TEST(NetFuzzCorpus, HttpSeedsAreCompleteRequestsAndTheirDamageKeepsEveryRule) {
    const auto files = fuzzcorpus::files("corpus_http_request");
    // A minimum count, since the loops below would pass without checking anything if the directory
    // came up empty.
    ASSERT_GE(files.size(), 4u);
    for (const auto& f : files) {
        const std::vector<uint8_t> bytes = fuzzcorpus::read_all(f);
        EXPECT_EQ(fuzzhttp::check(bytes.data(), bytes.size()), "") << f.filename();
        const tob::HttpParse p = tob::parse_http_request(bytes);
        EXPECT_EQ(p.state, tob::HttpParse::State::COMPLETE) << f.filename();
        // Nothing may follow the blank line of the head: a seed with trailing bytes would be
        // COMPLETE too, but consumed would fall short of its size.
        EXPECT_EQ(p.consumed, bytes.size()) << f.filename();
    }
    // Damaged copies go through the harness rules only, as they need not parse as complete
    // requests any more.
    fuzzcorpus::damage_each("corpus_http_request",
                            [](const uint8_t* data, size_t size, const std::filesystem::path& f) {
                                EXPECT_EQ(fuzzhttp::check(data, size), "") << f.filename() << " at " << size;
                            });
}

// The seeds are streams a browser and a host really send: every frame reads, none fails.
TEST(NetFuzzCorpus, WebSocketSeedsReadWithoutFailureAndTheirDamageKeepsEveryRule) {
    const auto files = fuzzcorpus::files("corpus_ws_frames");
    ASSERT_GE(files.size(), 4u);
    for (const auto& f : files) {
        const std::vector<uint8_t> bytes = fuzzcorpus::read_all(f);
        EXPECT_EQ(fuzzws::check(bytes.data(), bytes.size()), "") << f.filename();
        // The first two bytes of a seed are settings, not stream data. The low bit of the first
        // picks the reader's side, inverted here, so each seed needs at least these two bytes.
        tob::WsReader reader(!(bytes[0] & 1), fuzzws::MAX_MESSAGE);
        reader.feed(std::span(bytes).subspan(2));
        int events = 0;
        for (tob::WsReader::Event e = reader.next(); e.kind != tob::WsReader::Event::Kind::NONE;
             e = reader.next()) {
            EXPECT_NE(e.kind, tob::WsReader::Event::Kind::FAILED) << f.filename() << ": " << e.close_code;
            ++events;
        }
        // A reader that gave NONE at once would skip the loop and its check.
        EXPECT_GT(events, 0) << f.filename();
        // Nothing left over means that the seed ends exactly at the end of a frame.
        EXPECT_EQ(reader.buffered(), 0u) << f.filename();
    }
    fuzzcorpus::damage_each("corpus_ws_frames",
                            [](const uint8_t* data, size_t size, const std::filesystem::path& f) {
                                EXPECT_EQ(fuzzws::check(data, size), "") << f.filename() << " at " << size;
                            });
}

}  // namespace
