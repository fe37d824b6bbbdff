/*
 * Keeps a table of entries by path and builds whole HTTP answers from it. An entry added from
 * memory is ready at once, while a file's entry is filled by _load, called from prepare() or
 * answer(). If packing is wanted, later prepare() calls work through the body until the gzipped
 * form can take its place beside the plain one. Bodies are shared and constant, so an answer still
 * being sent keeps its bytes even when add() replaces the entry.
 */
#include "engine/net/http_site.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/net/gzip.h"

namespace tob {

namespace {

std::string reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 414:
            return "URI Too Long";
        case 426:
            return "Upgrade Required";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

std::string status_line(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
}

// Names a body's content, so that a browser's cached copy is revalidated instead of fetched again.
std::string etag_of(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    // Two quotes, 16 hex digits and the closing zero take 19 bytes. The quotes belong to the tag,
    // and answer() relies on the last character being one.
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(h));
    return text;
}

// Empty becomes null, so a missing gzipped form can be tested by its pointer alone.
SharedBytes shared(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

}  // namespace

std::string_view http_path(std::string_view target) {
    return target.substr(0, target.find_first_of("?#"));
}

void HttpSite::add(const std::string& path, const std::string& content_type, std::vector<uint8_t> body,
                   std::vector<uint8_t> gzipped) {
    Entry e;
    e.content_type = content_type;
    // The tag must be taken before the next line moves the bytes away.
    e.etag = etag_of(body);
    e.body = std::make_shared<const std::vector<uint8_t>>(std::move(body));
    e.gzipped = shared(std::move(gzipped));
    _entries[path] = std::move(e);
}

// Only notes the file; a missing one is noticed when _load first tries to read it.
void HttpSite::add_file(const std::string& path, const std::string& content_type, std::filesystem::path file,
                        bool compress) {
    Entry e;
    e.content_type = content_type;
    e.file = std::move(file);
    e.packing_wanted = compress;
    _entries[path] = std::move(e);
}

// True when the body is in memory. A failure is remembered, so the file is warned about once and
// not tried again unless the entry is added anew.
bool HttpSite::_load(Entry& e) {
    if (e.body) return true;
    if (e.failed) return false;
    std::ifstream in(e.file, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        warn("cannot read " + e.file.string() + " for the web page");
        e.failed = true;
        return false;
    }
    e.etag = etag_of(bytes);
    // Not through shared(): an empty file must still get a body, or it would count as unread and
    // be loaded again each time.
    e.body = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    if (e.packing_wanted) e.packing = std::make_unique<GzipPacker>(e.body);
    return true;
}

// Does at most one piece of work per call, for the first entry in path order that needs it: one
// whole file read, which the budget does not limit, or one packing step.
void HttpSite::prepare(size_t budget) {
    for (auto& [path, e] : _entries) {
        if (e.file.empty() || e.failed) continue;
        if (!e.body) {
            _load(e);
            return;  // a file read is this frame's work
        }
        if (!e.packing) continue;
        if (e.packing->step(budget)) {
            e.gzipped = shared(e.packing->take());
            e.packing.reset();
        }
        return;
    }
}

HttpAnswer HttpSite::error(int status) {
    HttpAnswer a;
    a.status = status;
    const std::string text = std::to_string(status) + " " + reason(status) + "\n";
    // The length counts the text with its line end: "404 Not Found\n" is 14 bytes.
    a.head = status_line(status) +
             "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(text.size()) +
             "\r\n";
    if (status == 405) a.head += "Allow: GET, HEAD\r\n";
    a.head += "Connection: close\r\n\r\n";
    a.body = std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
    return a;
}

HttpAnswer HttpSite::answer(const HttpHead& request) {
    const std::string& method = request.start[0];
    if (method != "GET" && method != "HEAD") return error(405);
    const std::string& target = request.start[1];
    if (target.empty() || target[0] != '/') return error(400);
    const auto it = _entries.find(http_path(target));
    if (it == _entries.end()) return error(404);
    Entry& e = it->second;
    // A file that prepare() has not reached yet is read here, within the request.
    if (!_load(e)) return error(500);
    HttpAnswer a;
    const std::string* match = request.field("If-None-Match");
    const bool gzip = e.gzipped && request.field_has("Accept-Encoding", "gzip");
    const SharedBytes& body = gzip ? e.gzipped : e.body;
    // Each encoding is a representation of its own, with a tag of its own.
    const std::string etag = gzip ? e.etag.substr(0, e.etag.size() - 1) + "-gz\"" : e.etag;
    // Shared by the 200 and the 304. "no-cache" lets a browser keep its copy but makes it ask each
    // time, and Vary keeps caches from mixing the two encodings.
    std::string common =
        "Content-Type: " + e.content_type + "\r\nETag: " + etag +
        "\r\nCache-Control: no-cache\r\nVary: Accept-Encoding\r\nX-Content-Type-Options: nosniff\r\n";
    // Only one exactly equal tag counts. A browser holding the plain form gets a full 200 once the
    // gzipped one is ready, as that tag ends in -gz.
    if (match && *match == etag) {
        a.status = 304;
        a.head = status_line(304) + common + "Connection: close\r\n\r\n";
        return a;
    }
    a.status = 200;
    a.head = status_line(200) + common + (gzip ? "Content-Encoding: gzip\r\n" : "") +
             "Content-Length: " + std::to_string(body->size()) + "\r\nConnection: close\r\n\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (method == "GET") a.body = body;
    return a;
}

}  // namespace tob
