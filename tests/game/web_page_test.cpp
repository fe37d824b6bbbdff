// The files a host offers to browsers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/net/http_site.h"
#include "engine/text/font.h"
#include "game/identity.h"
#include "game/shell/web_page.h"

namespace {

// Gives each test an empty install folder and a site to fill. Requests are passed to the site as
// ready-made heads, so no socket is opened.
class WebPage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("tob_web_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "bin");
        game::use_game_font();
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Each file holds its own name as content, so a body tells which file was served.
    void put(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        for (const char* name : {"tobbelin.html", "tobbelin.js", "tobbelin.wasm"})
            std::ofstream(dir / name) << name;
    }
    tob::HttpHead get(const std::string& target) {
        tob::HttpHead h;
        h.start[0] = "GET";
        h.start[1] = target;
        h.start[2] = "HTTP/1.1";
        return h;
    }
    std::filesystem::path root;
    tob::HttpSite site;
};

TEST_F(WebPage, ServesTheWebBuildFoundBesideTheProgramAndTheHostsFont) {
    // The web build is found from the program's path: from bin/tobbelin to share/tobbelin/web
    // beside bin. The program file itself is never created; only its path is passed.
    put(root / "share" / "tobbelin" / "web");
    game::add_web_page(site, root / "bin" / "tobbelin");
    // The query after the slash must not keep the start page from being found.
    const tob::HttpAnswer page = site.answer(get("/?auto=join"));
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(std::string(page.body->begin(), page.body->end()), "tobbelin.html");
    EXPECT_NE(page.head.find("text/html"), std::string::npos);
    EXPECT_NE(site.answer(get("/tobbelin.wasm")).head.find("application/wasm"), std::string::npos);
    EXPECT_EQ(site.answer(get("/tobbelin.js")).status, 200);
    const auto font = tob::Font::system_default();
    // The font check comes last, so a machine without such a font has still been through all the
    // page checks.
    if (!font) GTEST_SKIP() << "no Korean font installed";
    const tob::HttpAnswer served = site.answer(get("/font"));
    ASSERT_EQ(served.status, 200);
    // Compares sizes only, against the first of the font's files.
    EXPECT_EQ(served.body->size(), std::filesystem::file_size(font->files().front()));
}

TEST_F(WebPage, WithoutAWebBuildOnlyTheFontIsThere) {
    // No web folder was put anywhere under the root, so neither the page nor the wasm file may be
    // found.
    game::add_web_page(site, root / "bin" / "tobbelin");
    EXPECT_EQ(site.answer(get("/")).status, 404);
    EXPECT_EQ(site.answer(get("/tobbelin.wasm")).status, 404);
}

TEST_F(WebPage, ABuildTreesWebFolderComesFirst) {
    put(root / "bin" / "web");
    // Overwrites the page in bin/web, so that its content differs from the one in share. With both
    // folders present, the body shows which was chosen.
    std::ofstream(root / "bin" / "web" / "tobbelin.html") << "built here";
    put(root / "share" / "tobbelin" / "web");
    game::add_web_page(site, root / "bin" / "tobbelin");
    const tob::HttpAnswer page = site.answer(get("/"));
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(std::string(page.body->begin(), page.body->end()), "built here");
}

}  // namespace
