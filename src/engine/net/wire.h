#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tob {

// Longest string a message may carry, in bytes, and most elements a list may carry. Anything longer is
// refused by the reader, so a hostile length field can never make us allocate much.
inline constexpr size_t WIRE_MAX_STRING = 256;
inline constexpr size_t WIRE_MAX_LIST = 64;

// Appends little-endian values to a byte buffer. Writing never fails; strings and lists that exceed the
// caps are cut so that whatever we send, our own reader accepts.
class WireWriter {
  public:
    void u8(uint8_t v) { _buf.push_back(v); }
    void u32(uint32_t v);
    void varint(uint64_t v);
    // Zigzag, so small negative numbers stay short.
    void svarint(int64_t v);
    void f32(float v);
    void f64(double v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    void str(std::string_view s);
    void bytes(std::span<const uint8_t> b) { _buf.insert(_buf.end(), b.begin(), b.end()); }

    const std::vector<uint8_t>& data() const { return _buf; }
    std::vector<uint8_t> take() { return std::move(_buf); }
    size_t size() const { return _buf.size(); }

  private:
    std::vector<uint8_t> _buf;
};

// Reads what WireWriter wrote. It never reads past the end: the first failure sets a sticky error flag
// and every later read returns zero values, so a message is checked once, after decoding it whole.
class WireReader {
  public:
    explicit WireReader(std::span<const uint8_t> data) : _data(data) {}

    uint8_t u8();
    uint32_t u32();
    uint64_t varint();
    int64_t svarint();
    float f32();
    double f64();
    bool boolean();
    std::string str();
    // A list length: fails when above `cap` or when fewer bytes remain than `min_item_bytes` per item.
    size_t count(size_t cap = WIRE_MAX_LIST, size_t min_item_bytes = 1);

    void fail() { _ok = false; }
    bool ok() const { return _ok; }
    // A well-formed value outside its valid range; reading goes on, so malformed input is still told
    // apart.
    void refuse() { _in_range = false; }
    bool in_range() const { return _in_range; }
    bool at_end() const { return _pos == _data.size(); }
    size_t remaining() const { return _ok ? _data.size() - _pos : 0; }
    std::span<const uint8_t> rest() const { return _ok ? _data.subspan(_pos) : std::span<const uint8_t>{}; }

  private:
    bool _take(size_t n);

    std::span<const uint8_t> _data;
    size_t _pos = 0;
    bool _ok = true;
    bool _in_range = true;
};

}  // namespace tob
