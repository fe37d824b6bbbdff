#pragma once
// The seed corpora in tests/fuzz, for the tests that replay them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzzcorpus {

// The files of tests/fuzz/`name`, in name order.
inline std::vector<std::filesystem::path> files(const char* name) {
    const auto dir = std::filesystem::path(__FILE__).parent_path() / name;
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<uint8_t> read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives `check` every seed of `corpus` cut short at each length, and with each byte flipped.
template <typename Check>
void damage_each(const char* corpus, Check check) {
    for (const auto& f : files(corpus)) {
        std::vector<uint8_t> bytes = read_all(f);
        for (size_t cut = 0; cut < bytes.size(); ++cut) check(bytes.data(), cut, f);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] ^= 0xA5;
            check(bytes.data(), bytes.size(), f);
            bytes[i] ^= 0xA5;
        }
    }
}

}  // namespace fuzzcorpus
