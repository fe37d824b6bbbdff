#pragma once
#include <filesystem>

#include "engine/net/http_site.h"

namespace game {

// What a host serves to browsers: the game's page, its script and its WebAssembly from the web
// build's folder (`web` beside the program in a build tree, share/tobbelin/web when installed; none
// of it when there is no web build), and the host's own Korean font, which the page fetches as
// "font" because the game ships none.
void add_web_page(tob::HttpSite& site, const std::filesystem::path& program);

}  // namespace game
