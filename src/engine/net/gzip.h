#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace tob {

// Packs bytes into gzip form (RFC 1952), as browsers take them with Content-Encoding: gzip, a slice
// at a time so that a large file does not hold up a frame.
class GzipPacker {
  public:
    explicit GzipPacker(std::shared_ptr<const std::vector<uint8_t>> input);
    ~GzipPacker();
    GzipPacker(const GzipPacker&) = delete;
    GzipPacker& operator=(const GzipPacker&) = delete;

    // Packs up to `budget` more input bytes; true once everything is packed (or packing failed).
    bool step(size_t budget);
    // The packed bytes once step() said done; empty when zlib failed or, inside a browser, is not
    // there.
    std::vector<uint8_t> take() { return std::move(_out); }

  private:
    struct Stream;
    std::shared_ptr<const std::vector<uint8_t>> _input;
    std::unique_ptr<Stream> _z;
    size_t _at = 0;
    std::vector<uint8_t> _out;
};

}  // namespace tob
