// Reading request heads and answering them from a fixed set of entries, without a socket.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/http_head.h"
#include "engine/net/http_site.h"

namespace {

using namespace tob;
using Bytes = std::vector<uint8_t>;

// Takes a view with its length, so that a NUL inside the text reaches the parser instead of ending
// the input.
HttpParse parse(std::string_view text, const HttpLimits& limits = {}) {
    return parse_http_request({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, limits);
}

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

TEST(HttpHead, ReadsARequestWithItsFields) {
    const std::string text =
        "GET /index.html?auto=join HTTP/1.1\r\nHost: 10.0.0.5:24692\r\nAccept-Encoding: br, gzip;q=0.9\r\n"
        "X-Empty:\r\n\r\nleftover";
    const HttpParse p = parse(text);
    ASSERT_EQ(p.state, HttpParse::State::COMPLETE);
    // The 8 bytes of "leftover" are not consumed; they belong to whatever follows the head.
    EXPECT_EQ(p.consumed, text.size() - 8);
    EXPECT_EQ(p.head.start[0], "GET");
    EXPECT_EQ(p.head.start[1], "/index.html?auto=join");
    ASSERT_TRUE(p.head.field("host"));
    EXPECT_EQ(*p.head.field("HOST"), "10.0.0.5:24692");
    // The name and the coding match in any case, and the ";q=0.9" after gzip does not get in the
    // way.
    EXPECT_TRUE(p.head.field_has("accept-encoding", "GZIP"));
    EXPECT_FALSE(p.head.field_has("Accept-Encoding", "deflate"));
    // A field without a value is present and empty, unlike one that was not sent.
    EXPECT_EQ(*p.head.field("X-Empty"), "");
    EXPECT_EQ(parse("GET / HTTP/1.0\n\n").state, HttpParse::State::COMPLETE);  // bare line feeds
}

TEST(HttpHead, WaitsForTheRestOfAHead) {
    // Each proper prefix, from no bytes at all to one that lacks just the last line feed, must ask
    // for more and not fail.
    const std::string text = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    for (size_t n = 0; n < text.size(); ++n)
        EXPECT_EQ(parse(text.substr(0, n)).state, HttpParse::State::INCOMPLETE) << n;
}

TEST(HttpHead, RefusesMalformedAndOversizeRequests) {
    // Limits this low let short inputs cross them one at a time.
    HttpLimits small;
    small.max_line = 64;
    small.max_target = 32;
    small.max_head = 256;
    small.max_fields = 4;
    const std::string many_fields = "GET / HTTP/1.1\r\na: 1\r\nb: 2\r\nc: 3\r\nd: 4\r\ne: 5\r\n\r\n";
    std::string head_filler;  // four fields, each within the line limit, over the head limit together
    for (char c : std::string("abcd"))
        head_filler += cat({std::string(1, c), ": ", std::string(57, 'v'), "\r\n"});
    // Too long a request line or target gives 414, too long a field or head 431. In the first case
    // the line has 54 characters and fits, but the target has 41 against 32. The case with a NUL
    // gives its length of 26, since a string built from the bare literal would stop at the NUL.
    const std::pair<std::string, int> cases[] = {
        {cat({"GET /", std::string(40, 'a'), " HTTP/1.1\r\n\r\n"}), 414},
        {cat({"GET /", std::string(80, 'a')}), 414},  // refused before the line ends
        {cat({"GET / HTTP/1.1\r\nX: ", std::string(70, 'v'), "\r\n\r\n"}), 431},
        {cat({"GET / HTTP/1.1\r\nX: ", std::string(70, 'v')}), 431},
        {many_fields, 431},
        {cat({"GET / HTTP/1.1\r\n", head_filler}), 431},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET / HTTQ/1.1\r\n\r\n", 400},
        {"GET /\r\n\r\n", 400},
        {"GET  / HTTP/1.1\r\n\r\n", 400},
        {"G(T / HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX : 1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: 1\r\n  folded\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n", 400},
        {std::string("GET / HTTP/1.1\r\nX: a\0z\r\n\r\n", 26), 400},
        {"GET / HTTP/1.1\r\nX: a\rz\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 400},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
    };
    for (const auto& [text, status] : cases) {
        const HttpParse p = parse(text, small);
        EXPECT_EQ(p.state, HttpParse::State::FAILED) << text;
        EXPECT_EQ(p.status, status) << text;
    }
}

TEST(HttpHead, ReadsAResponseStatusLine) {
    const std::string text = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n";
    const HttpParse p = parse_http_response({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    ASSERT_EQ(p.state, HttpParse::State::COMPLETE);
    EXPECT_EQ(p.head.start[1], "101");
    // The reason is the rest of the line, so its space does not split it.
    EXPECT_EQ(p.head.start[2], "Switching Protocols");
}

// Builds the head by hand instead of parsing one, so the site sees the method and target exactly
// as a test spells them.
HttpHead request(const std::string& method, const std::string& target,
                 std::vector<std::pair<std::string, std::string>> fields = {}) {
    HttpHead h;
    h.start[0] = method;
    h.start[1] = target;
    h.start[2] = "HTTP/1.1";
    h.fields = std::move(fields);
    return h;
}

std::string text_of(const SharedBytes& b) {
    // An answer may have no body at all; here that reads as empty text.
    return b ? std::string(b->begin(), b->end()) : std::string();
}

Bytes gunzip(const Bytes& in) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib expect a gzip wrapper and not a zlib one.
    inflateInit2(&z, 15 + 16);
    // One inflate call has to finish the whole stream, so 1 MiB is the most this can unpack.
    // Anything that does not end in Z_STREAM_END, such as larger or truncated data, comes back
    // empty.
    Bytes out(1 << 20);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : Bytes{};
}

std::string font_bytes() {
    // 5000 equal bytes that pack very small, then 6 bytes of UTF-8 outside ASCII: 5006 in all.
    return cat({std::string(5000, 'F'), "글꼴"});
}

// A site with two entries from memory and two from files, in a directory made afresh for each test
// and removed after it.
class HttpSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("tob_http_site_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "font.ttf", std::ios::binary) << font_bytes();
        // Lies next to the font but is never added to the site, so no target may bring it out.
        std::ofstream(dir / "secret.txt") << "not for browsers";
        site.add("/", "text/html; charset=utf-8", Bytes{'p', 'a', 'g', 'e'});
        // The packed form is deliberately not real gzip: the body alone tells which of the two was
        // sent.
        site.add("/game.js", "text/javascript", Bytes{'j', 's'}, Bytes{'g', 'z'});
        site.add_file("/font.ttf", "font/ttf", dir / "font.ttf", true);
        // This file is never written. Adding the entry still goes through, and the failure shows
        // when it is asked for.
        site.add_file("/gone.ttf", "font/ttf", dir / "missing.ttf", false);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    HttpSite site;
};

TEST_F(HttpSiteTest, ServesOnlyItsEntriesHoweverTheTargetIsSpelled) {
    EXPECT_EQ(text_of(site.answer(request("GET", "/")).body), "page");
    EXPECT_EQ(text_of(site.answer(request("GET", "/?auto=join&name=web")).body), "page");
    // Targets are neither decoded nor tidied up: a path that differs from an entry by case, a
    // slash or a dot segment is simply not found. Only the query is left out of the comparison, as
    // the requests for "/" above show.
    for (const char* target :
         {"/../secret.txt", "/secret.txt", "/%2e%2e/secret.txt", "//secret.txt", "/./game.js", "/game.js/",
          "/GAME.JS", "/font.ttf/../secret.txt", "/..%2fsecret.txt"}) {
        const HttpAnswer a = site.answer(request("GET", target));
        EXPECT_EQ(a.status, 404) << target;
        EXPECT_EQ(text_of(a.body).find("browsers"), std::string::npos) << target;
    }
    // Without a leading slash the target is no path of this site, so it is a bad request and not a
    // missing entry.
    for (const char* target : {"secret.txt", "http://10.0.0.5/", "*"})
        EXPECT_EQ(site.answer(request("GET", target)).status, 400);
}

TEST_F(HttpSiteTest, AnswersGetAndHeadOnly) {
    const HttpAnswer head = site.answer(request("HEAD", "/"));
    EXPECT_EQ(head.status, 200);
    EXPECT_FALSE(head.body);
    // HEAD carries no body but still states the length that GET would send, the 4 bytes of "page".
    EXPECT_NE(head.head.find("Content-Length: 4\r\n"), std::string::npos);
    // Methods are case-sensitive, so "get" is refused like any other unknown one.
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "get"}) {
        const HttpAnswer a = site.answer(request(method, "/"));
        EXPECT_EQ(a.status, 405) << method;
        EXPECT_NE(a.head.find("Allow: GET, HEAD\r\n"), std::string::npos);
    }
}

TEST_F(HttpSiteTest, GivesTheGzippedFormToBrowsersThatTakeIt) {
    const HttpAnswer plain = site.answer(request("GET", "/game.js"));
    EXPECT_EQ(text_of(plain.body), "js");
    EXPECT_EQ(plain.head.find("Content-Encoding"), std::string::npos);
    const HttpAnswer packed =
        site.answer(request("GET", "/game.js", {{"Accept-Encoding", "gzip, deflate, br"}}));
    EXPECT_EQ(text_of(packed.body), "gz");
    EXPECT_NE(packed.head.find("Content-Encoding: gzip\r\n"), std::string::npos);
    // Tells caches that the answer depends on this request field, so that they do not hand the
    // packed form to a browser that cannot read it.
    EXPECT_NE(packed.head.find("Vary: Accept-Encoding\r\n"), std::string::npos);
}

TEST_F(HttpSiteTest, PacksAFileASliceAtATimeAndServesItPlainUntilThen) {
    const std::string file = font_bytes();
    const HttpHead wants_gzip = request("GET", "/font.ttf", {{"Accept-Encoding", "gzip"}});
    // Nothing is packed yet, so even a browser that takes gzip gets the plain file.
    EXPECT_EQ(text_of(site.answer(wants_gzip).body), file);
    int slices = 0;
    // Each round asks first and then lets the site work on 1000 more, so slices ends as the number
    // of prepare calls needed. The cap of 100 stops the loop if the packed form never appears.
    for (; slices < 100 && site.answer(wants_gzip).head.find("Content-Encoding: gzip") == std::string::npos;
         ++slices)
        site.prepare(1000);
    // One call must not do all the work: 5006 bytes in steps of 1000 take more than four.
    EXPECT_GT(slices, 4);
    const HttpAnswer font = site.answer(wants_gzip);
    ASSERT_EQ(font.status, 200);
    ASSERT_TRUE(font.body);
    EXPECT_LT(font.body->size(), 200u);
    // What a browser unpacks is the file itself.
    EXPECT_EQ(text_of(std::make_shared<const Bytes>(gunzip(*font.body))), file);
    // Packing adds a form and does not replace the file: a request without Accept-Encoding still
    // gets it plain.
    EXPECT_EQ(text_of(site.answer(request("GET", "/font.ttf")).body), file);
}

TEST_F(HttpSiteTest, LetsABrowserKeepItsCachedCopy) {
    const HttpAnswer first = site.answer(request("GET", "/"));
    const size_t at = first.head.find("ETag: ");
    ASSERT_NE(at, std::string::npos);
    // Skips the 6 characters of "ETag: " and stops before the line end, so the tag goes back
    // exactly as it was sent, with any quotes it has.
    const std::string tag = first.head.substr(at + 6, first.head.find("\r\n", at) - at - 6);
    const HttpAnswer again = site.answer(request("GET", "/", {{"If-None-Match", tag}}));
    EXPECT_EQ(again.status, 304);
    EXPECT_FALSE(again.body);
    // The gzipped form is another representation: the plain one's tag does not stand for it.
    EXPECT_EQ(
        site.answer(request("GET", "/game.js", {{"If-None-Match", tag}, {"Accept-Encoding", "gzip"}})).status,
        200);
}

TEST_F(HttpSiteTest, AFileThatCannotBeReadIsTheServersFault) {
    // The entry exists but its file does not, hence 500; 404 is for targets that the site does not
    // list. The other entries go on working.
    EXPECT_EQ(site.answer(request("GET", "/gone.ttf")).status, 500);
    EXPECT_EQ(site.answer(request("GET", "/")).status, 200);
}

}  // namespace
