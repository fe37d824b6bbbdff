/*
 * Spells out field rules as text, bounds included, and checks strings as they are read.
 */
#include "engine/net/wire_record.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace tob {

namespace {

std::string number(double v) {
    char buf[32];
    // Nine significant digits: bounds that differ only beyond them give the same text.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

std::string Int::describe() const {
    return "int[" + std::to_string(lo) + "," + std::to_string(hi) + (out == OutOfRange::CLAMP ? "]~" : "]");
}

std::string Real::describe() const {
    return "real[" + number(lo) + "," + number(hi) + "]";
}

std::string Text::describe() const {
    return "text[<=" + std::to_string(max_bytes) + "]";
}

void Text::get(WireReader& r, std::string& v) const {
    v = r.str();
    // The refused string stays in v, so callers must check in_range() before using it.
    if (v.size() > max_bytes || !valid_utf8(v)) r.refuse();
}

}  // namespace tob
