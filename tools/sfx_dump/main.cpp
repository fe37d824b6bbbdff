// Writes every synthesised sound effect as <dir>/<name>.wav (16-bit mono PCM), for listening to
// them or looking at them in an audio editor.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/sound/sfx.h"

namespace {

// Shifting out the low byte first gives the little-endian order WAV needs on any machine:
// 0x01020304 is written as 04 03 02 01.
void put_u32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}

void put_u16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}

bool write_wav(const std::filesystem::path& path, const std::vector<int16_t>& samples, uint32_t rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    // Length of the six format fields that follow: 2+2+4+4+2+2.
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, rate);
    // Bytes per second, then bytes per sample, then bits per sample; all three must change with
    // the sample width.
    put_u32(out, rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE.
    for (int16_t s : samples) put_u16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A directory that already exists leaves ec clear, so reruns work.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const auto sounds = game::Sfx::synthesize();
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Names pair with sounds by index, so both must keep the same order.
        const auto path = dir / (std::string(game::Sfx::NAMES[i]) + ".wav");
        if (!write_wav(path, sounds[i], game::Sfx::RATE)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("%s  %zu samples\n", path.c_str(), sounds[i].size());
    }
    return 0;
}
