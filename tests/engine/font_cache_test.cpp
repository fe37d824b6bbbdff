/*
 * Writes, spoils and reads back the file in which the faces found for a font request are kept
 * under a key. A cache that does not fit the request or the fonts on disk must read as an empty
 * list, which sends the caller back to the full lookup. The last test takes that path through Font
 * itself, with a planted cache naming an unsuitable face. Tests that need fonts the machine lacks
 * are skipped, not failed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/text/font.h"
#include "engine/text/font_cache.h"

namespace fs = std::filesystem;
using tob::FontFile;

namespace {

// Gives each test a directory of its own, named after the process and the test, so that runs side
// by side do not disturb each other. The two "fonts" are plain text, as the cache only has to
// notice that they exist and are unchanged. One path contains a space and one face index is not 0,
// so both have to survive the round trip.
class FontCache : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tob_font_cache_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        put(dir / "a.ttf", "face a");
        put(dir / "b b.ttc", "face b");
        files = {{(dir / "a.ttf").string(), 0}, {(dir / "b b.ttc").string(), 2}};
        cache = dir / "font.cache";
    }
    void TearDown() override { fs::remove_all(dir); }
    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string text_of(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir, cache;
    std::vector<FontFile> files;
};

TEST_F(FontCache, RemembersTheFilesForTheirKey) {
    ASSERT_TRUE(tob::font_cache::write(cache, "Nanum,|ko|AC00", files));
    EXPECT_EQ(tob::font_cache::read(cache, "Nanum,|ko|AC00"), files);
    // A different key gives nothing even though the file itself is sound, and so does a cache file
    // that does not exist.
    EXPECT_TRUE(tob::font_cache::read(cache, "Other,|ko|AC00").empty());
    EXPECT_TRUE(tob::font_cache::read(dir / "missing.cache", "Nanum,|ko|AC00").empty());
}

TEST_F(FontCache, IsIgnoredWhenAFontChangedOrWentOrTheFileIsBroken) {
    ASSERT_TRUE(tob::font_cache::write(cache, "k", files));
    // Kept from an intact cache, so that the header, cut and overlong cases spoil one thing in
    // otherwise valid text.
    const std::string good = text_of(cache);
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // The rewritten font also changes length, from 6 bytes to 14, so noticing it does not hang on
    // how finely the file system keeps times. The binary noise is given an explicit length because
    // its leading zero byte would end a plain C string at once.
    const Case cases[] = {
        {"a font file rewritten", [&] { put(dir / "a.ttf", "another face a"); }},
        {"a font file removed", [&] { fs::remove(dir / "b b.ttc"); }},
        {"empty", [&] { put(cache, ""); }},
        {"another header", [&] { put(cache, "font cache 0" + good.substr(good.find('\n'))); }},
        {"cut in the middle", [&] { put(cache, good.substr(0, good.size() / 2 + 3)); }},
        {"a relative path", [&] { put(cache, "font cache 1\nkey k\nface 6 1 0 a.ttf\n"); }},
        {"a negative index", [&] { put(cache, "font cache 1\nkey k\nface 6 1 -1 /a.ttf\n"); }},
        {"no numbers", [&] { put(cache, "font cache 1\nkey k\nface x y z /a.ttf\n"); }},
        {"binary noise", [&] { put(cache, std::string("\0\xff\x01key k\n", 8)); }},
        {"far too long", [&] { put(cache, good + std::string(64 * 1024, '\n')); }},
    };
    // Each round restores the fonts and the cache and proves that it reads well before spoiling
    // it, so an empty result can only come from that round's damage.
    for (const Case& c : cases) {
        put(dir / "a.ttf", "face a");
        put(dir / "b b.ttc", "face b");
        ASSERT_TRUE(tob::font_cache::write(cache, "k", files)) << c.what;
        ASSERT_EQ(tob::font_cache::read(cache, "k"), files) << c.what;
        c.spoil();
        EXPECT_TRUE(tob::font_cache::read(cache, "k").empty()) << c.what;
    }
}

TEST_F(FontCache, WritesNothingForFilesItCannotStampOrAKeyOfManyLines) {
    EXPECT_FALSE(tob::font_cache::write(cache, "k", {{(dir / "none.ttf").string(), 0}}));
    EXPECT_FALSE(tob::font_cache::write(cache, "k", {{"relative.ttf", 0}}));
    // A line break in the key would let the rest of it pass for a face line of its own when the
    // cache is read back.
    EXPECT_FALSE(tob::font_cache::write(cache, "k\nface 1 1 0 /x", files));
    EXPECT_FALSE(tob::font_cache::write(cache, "k", {}));
    EXPECT_FALSE(fs::exists(cache));
}

// The program's font through the cache: a cache naming a face that cannot draw Korean (a file that
// is no font, or a Latin-only font) is set aside and replaced by what the lookup finds, which the
// next start reads back.
TEST_F(FontCache, ACacheThatCannotDrawTheProvingCharacterGivesWayToTheLookupWhichRewritesIt) {
    // The Latin-only case is added only where this file exists. The non-font case needs nothing
    // installed.
    const std::string latin_only = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        const char* what;
        FontFile face;
    };
    std::vector<Case> cases = {{"a file that is no font", files[0]}};
    if (fs::exists(latin_only)) cases.push_back({"a Latin-only font", {latin_only, 0}});
    for (const Case& c : cases) {
        tob::Font::request({{"NanumSquareRound"}, "ko", U'\uAC00', cache});
        // The key is spelled out by hand and has to match the one built from the request: the
        // family name with a comma, the language, then the proving character in hex, with bars
        // between. With any other key the planted cache would be passed over and its bad face
        // never tried.
        ASSERT_TRUE(tob::font_cache::write(cache, "NanumSquareRound,|ko|AC00", {c.face})) << c.what;
        auto font = tob::Font::system_default();
        // Drops the cache path from the request before the skip below can leave the test, since
        // TearDown deletes the directory it points into.
        tob::Font::request({{"NanumSquareRound"}, "ko", U'\uAC00'});
        if (!font) GTEST_SKIP() << "no Korean font installed";
        EXPECT_GT(font->measure("가", 32), 10.0f) << c.what;
        const auto remembered = tob::font_cache::read(cache, "NanumSquareRound,|ko|AC00");
        if (remembered.empty()) GTEST_SKIP() << "NanumSquareRound is not installed: nothing is remembered";
        EXPECT_NE(remembered.front().path, c.face.path) << c.what;
        EXPECT_NE(remembered.front().path.find("NanumSquareRound"), std::string::npos) << c.what;
    }
    // Comes after the loop so that the non-font case has been checked in full before the test
    // reports itself as skipped.
    if (cases.size() == 1) GTEST_SKIP() << latin_only << " is not installed: only a non-font was tried";
}

}  // namespace
