/*
 * Registers the files a host serves to browsers: the web build from the first folder that has it,
 * and the system font.
 */
#include "game/shell/web_page.h"

#include <string>

#include "engine/text/font.h"

namespace game {

namespace {

std::string font_type(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".otf") return "font/otf";
    if (ext == ".ttc" || ext == ".otc") return "font/collection";
    return "font/ttf";
}

}  // namespace

void add_web_page(tob::HttpSite& site, const std::filesystem::path& program) {
    std::error_code ec;
    const std::filesystem::path here = program.parent_path();
    for (const std::filesystem::path& dir : {here / "web", here / ".." / "share" / "tobbelin" / "web"}) {
        // The error code overload keeps a missing folder from throwing; when neither folder has
        // the page, just the font may be added.
        if (!std::filesystem::is_regular_file(dir / "tobbelin.html", ec)) continue;
        site.add_file("/", "text/html; charset=utf-8", dir / "tobbelin.html", true);
        site.add_file("/tobbelin.js", "text/javascript", dir / "tobbelin.js", true);
        site.add_file("/tobbelin.wasm", "application/wasm", dir / "tobbelin.wasm", true);
        break;
    }
    // A font may be missing or have no file; then /font is not registered.
    if (const auto font = tob::Font::system_default(); font && !font->files().empty()) {
        const std::filesystem::path file = font->files().front();
        site.add_file("/font", font_type(file), file, true);
    }
}

}  // namespace game
