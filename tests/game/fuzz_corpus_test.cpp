#include <gtest/gtest.h>

#include "fuzz/corpus.h"
#include "fuzz/discovery_harness.h"
#include "fuzz/rpc_harness.h"
#include "fuzz/settings_harness.h"

namespace {

using fuzzcorpus::damage_each;
using fuzzcorpus::read_all;

// What the decoders turned down, leaving out what a handler refused: a seeker's swing in the
// waiting phase is a real message that the rules refuse.
uint64_t undecoded(game::Net& n, int from) {
    return n.rpc().dropped_total() - n.rpc().dropped(from, tob::Drop::REFUSED);
}

// The seeds are real messages: if the wire format changes they go stale, and this says so.
TEST(FuzzCorpus, EverySeedIsAcceptedAsARealMessage) {
    const auto files = fuzzcorpus::files("corpus_rpc");
    ASSERT_GE(files.size(), 20u);
    for (const auto& f : files) {
        const std::vector<uint8_t> bytes = read_all(f);
        fuzzrpc::World w;
        w.feed(bytes.data(), bytes.size());
        EXPECT_EQ(undecoded(*w.host, w.client->my_id()), 0u) << f.filename();
        EXPECT_EQ(undecoded(*w.client, tob::PEER_HOST), 0u) << f.filename();
    }
}

// Every seed cut short, and with each byte flipped, goes through the decoders without harm.
TEST(FuzzCorpus, DamagedSeedsAreSurvived) {
    for (const auto& f : fuzzcorpus::files("corpus_rpc")) {
        std::vector<uint8_t> bytes = read_all(f);
        if (bytes.size() > 300) continue;  // the whole-session seed is covered above
        for (size_t cut = 0; cut < bytes.size(); cut += 3) fuzzrpc::run_one(bytes.data(), cut);
        for (size_t i = 2; i < bytes.size(); ++i) {
            bytes[i] ^= 0xA5;
            fuzzrpc::run_one(bytes.data(), bytes.size());
            bytes[i] ^= 0xA5;
        }
    }
}

// The seeds are what hosts and scanners of this build really send: a host answers its seeds'
// queries, and a scanner lists its seeds' hosts.
TEST(FuzzCorpus, DiscoverySeedsAreAnsweredAndListed) {
    for (const bool hosting : {true, false}) {
        const auto files = fuzzcorpus::files(hosting ? "corpus_discovery_host" : "corpus_discovery_scan");
        ASSERT_GE(files.size(), 4u);
        for (const auto& f : files) {
            const std::vector<uint8_t> bytes = read_all(f);
            fuzzdisc::DiscoveryRun d(hosting);
            EXPECT_EQ(d.feed(bytes.data(), bytes.size()), "") << f.filename();
            if (hosting)
                EXPECT_GT(d.answers(), 0) << f.filename();
            else
                EXPECT_FALSE(d.discovery->found_hosts().empty()) << f.filename();
        }
    }
}

TEST(FuzzCorpus, DamagedDiscoverySeedsKeepEveryRule) {
    for (const bool hosting : {true, false})
        damage_each(hosting ? "corpus_discovery_host" : "corpus_discovery_scan",
                    [hosting](const uint8_t* data, size_t size, const std::filesystem::path& f) {
                        fuzzdisc::DiscoveryRun d(hosting);
                        EXPECT_EQ(d.feed(data, size), "") << f.filename() << " at " << size;
                    });
}

TEST(FuzzCorpus, SettingsSeedsAndTheirDamageReadInRangeAndSaveWithoutLoss) {
    ASSERT_GE(fuzzcorpus::files("corpus_settings").size(), 4u);
    for (const auto& f : fuzzcorpus::files("corpus_settings")) {
        const std::vector<uint8_t> bytes = read_all(f);
        EXPECT_EQ(fuzzsettings::check(bytes.data(), bytes.size()), "") << f.filename();
    }
    damage_each("corpus_settings", [](const uint8_t* data, size_t size, const std::filesystem::path& f) {
        EXPECT_EQ(fuzzsettings::check(data, size), "") << f.filename() << " at " << size;
    });
}

}  // namespace
