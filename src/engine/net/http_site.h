#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/gzip.h"
#include "engine/net/http_head.h"

namespace tob {

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// An answer ready to write: the head, and the body unless the request was HEAD or it has none.
struct HttpAnswer {
    int status = 0;
    std::string head;
    SharedBytes body;
};

// The fixed set of things a host serves over HTTP, each under one exact path. A request's target
// is only ever compared with these paths (its query dropped), never turned into a file name, so
// nothing outside the set can be reached however the target is spelled.
class HttpSite {
  public:
    // Bytes held in memory. `gzipped`, when given, goes to browsers that accept gzip.
    void add(const std::string& path, const std::string& content_type, std::vector<uint8_t> body,
             std::vector<uint8_t> gzipped = {});
    // A file read at its first request or prepare(), whichever comes first, and then (when
    // `compress`) packed with gzip by prepare() a slice at a time; until that is done it goes out
    // as it is.
    void add_file(const std::string& path, const std::string& content_type, std::filesystem::path file,
                  bool compress);
    // Reads and packs up to about `budget` bytes of what add_file() left to do; a server calls it
    // every frame, so that a font is packed long before a phone asks for it, without a frame's hitch.
    void prepare(size_t budget);
    bool has(const std::string& path) const { return _entries.contains(path); }

    // The answer to a complete request head.
    HttpAnswer answer(const HttpHead& request);
    // An error answer with a short text body.
    static HttpAnswer error(int status);

  private:
    struct Entry {
        std::string content_type;
        SharedBytes body, gzipped;
        std::string etag;
        std::filesystem::path file;  // empty for an entry held in memory
        bool packing_wanted = false;
        std::unique_ptr<GzipPacker> packing;
        bool failed = false;  // the file could not be read
    };
    bool _load(Entry& e);

    std::map<std::string, Entry, std::less<>> _entries;
};

// "/page?x=1" -> "/page".
std::string_view http_path(std::string_view target);

}  // namespace tob
