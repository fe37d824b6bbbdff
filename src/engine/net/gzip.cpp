#include "engine/net/gzip.h"

// A page in a browser never serves files, and its toolchain has no zlib.
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

namespace tob {

#ifdef __EMSCRIPTEN__

struct GzipPacker::Stream {};

GzipPacker::GzipPacker(std::shared_ptr<const std::vector<uint8_t>> input) : _input(std::move(input)) {}
GzipPacker::~GzipPacker() = default;

bool GzipPacker::step(size_t) {
    _at = _input->size();  // nothing to pack with: done, and the plain form serves
    return true;
}

#else

namespace {

constexpr int GZIP_WINDOW = 15 + 16;  // the largest window, with a gzip header and trailer
constexpr int MEMORY_LEVEL = 8;

}  // namespace

struct GzipPacker::Stream {
    z_stream z{};
    bool ok = false;
};

GzipPacker::GzipPacker(std::shared_ptr<const std::vector<uint8_t>> input)
    : _input(std::move(input)), _z(std::make_unique<Stream>()) {
    _z->ok = deflateInit2(&_z->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW, MEMORY_LEVEL,
                          Z_DEFAULT_STRATEGY) == Z_OK;
    if (_z->ok) _out.resize(deflateBound(&_z->z, static_cast<uLong>(_input->size())));
}

GzipPacker::~GzipPacker() {
    if (_z && _z->ok) deflateEnd(&_z->z);
}

bool GzipPacker::step(size_t budget) {
    if (!_z || !_z->ok) {
        _out.clear();
        return true;
    }
    z_stream& z = _z->z;
    const size_t n = std::min(budget, _input->size() - _at);
    const bool last = _at + n == _input->size();
    z.next_in = const_cast<Bytef*>(_input->data() + _at);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = _out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(_out.size() - z.total_out);
    const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    _at += n - z.avail_in;
    if (result == Z_STREAM_END) {
        _out.resize(z.total_out);
        deflateEnd(&z);
        _z->ok = false;
        _z.reset();
        return true;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
        _out.clear();
        return true;
    }
    return false;
}

#endif

}  // namespace tob
