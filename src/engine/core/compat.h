#pragma once
// What the web build's standard library (emscripten's libc++ 13 over musl) lacks of the C++20 the
// code is written in. The web build includes this header ahead of every file; elsewhere it only
// declares the stand-ins, so that they are tested against the real library.
#include <charconv>
#include <string>

// musl names the memory page size PAGE_SIZE, which would rewrite every constant of that name.
#include <limits.h>
#undef PAGE_SIZE

namespace tob::compat {

__extension__ typedef __int128 int128;

// from_chars in its general format: no leading blanks or '+', hexadecimal only when asked for (so
// "0x1p3" reads as 0 up to the 'x'), and out of range leaves `value` as it was.
std::from_chars_result parse_float(const char* first, const char* last, float& value);
std::from_chars_result parse_float(const char* first, const char* last, double& value);
std::from_chars_result parse_float(const char* first, const char* last, long double& value);

std::string to_string(int128 value);

}  // namespace tob::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tob::compat::parse_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tob::compat::parse_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value) {
    return tob::compat::parse_float(first, last, value);
}

// libc++ 13 counts file times in 128-bit integers, which its to_string cannot print.
inline string to_string(tob::compat::int128 value) {
    return tob::compat::to_string(value);
}

}  // namespace std
#endif
