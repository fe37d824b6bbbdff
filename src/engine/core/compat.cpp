/*
 * Parses floating-point text through the C library under from_chars rules, and prints 128-bit
 * integers. The parse_float overloads share one template, which vets the start of the text,
 * converts a terminated copy and maps the outcome back to the caller's range.
 */
#include "engine/core/compat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tob::compat {

namespace {

// The unnamed pointer only carries the type, so that overloading picks the function with the right
// precision.
float parse(const char* s, char** end, float*) {
    return std::strtof(s, end);
}
double parse(const char* s, char** end, double*) {
    return std::strtod(s, end);
}
long double parse(const char* s, char** end, long double*) {
    return std::strtold(s, end);
}

// tolower is undefined for negative values, which a plain char can hold.
bool lower_is(char c, char want) {
    return std::tolower(static_cast<unsigned char>(c)) == want;
}

template <class T>
std::from_chars_result parse_general(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    // strtod would also skip blanks and take a '+', so these are turned away first.
    if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.' && !lower_is(*p, 'i') &&
        !lower_is(*p, 'n'))
        return {first, std::errc::invalid_argument};
    // "-0x10" is copied as "-0", giving minus zero and a stop at the 'x'.
    const bool hex = *p == '0' && p + 1 != last && lower_is(p[1], 'x');
    // strtod wants a terminated string, and reads hexadecimal.
    const std::string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    // strtod sets errno on errors but does not clear it on success.
    errno = 0;
    const T parsed = parse(text.c_str(), &end, static_cast<T*>(nullptr));
    // Nothing was converted, as with "-." or "in".
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod says ERANGE for subnormal results too, which from_chars gives as they are.
    if (errno == ERANGE && (parsed == 0 || !std::isfinite(parsed)))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

std::from_chars_result parse_float(const char* first, const char* last, float& value) {
    return parse_general(first, last, value);
}
std::from_chars_result parse_float(const char* first, const char* last, double& value) {
    return parse_general(first, last, value);
}
std::from_chars_result parse_float(const char* first, const char* last, long double& value) {
    return parse_general(first, last, value);
}

std::string to_string(int128 value) {
    __extension__ typedef unsigned __int128 uint128;
    // Negated as unsigned, because the lowest value has no positive counterpart in the signed
    // type.
    uint128 rest = value < 0 ? -static_cast<uint128>(value) : static_cast<uint128>(value);
    // The longest result has 39 digits and a sign. Digits are written from the back, lowest first.
    char digits[48];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (value < 0) *--first = '-';
    return std::string(first, digits + sizeof digits);
}

}  // namespace tob::compat
