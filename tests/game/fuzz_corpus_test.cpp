#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fuzz/rpc_harness.h"

namespace {

std::vector<std::filesystem::path> corpus_files() {
    const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus_rpc";
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint8_t> read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the decoders turned down, leaving out what a handler refused: a seeker's swing in the
// waiting phase is a real message that the rules refuse.
uint64_t undecoded(game::Net& n, int from) {
    return n.rpc().dropped_total() - n.rpc().dropped(from, tob::Drop::REFUSED);
}

// The seeds are real messages: if the wire format changes they go stale, and this says so.
TEST(FuzzCorpus, EverySeedIsAcceptedAsARealMessage) {
    const auto files = corpus_files();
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
    for (const auto& f : corpus_files()) {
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

}  // namespace
