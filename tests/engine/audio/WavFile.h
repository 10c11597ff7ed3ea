/*
 * Loads a whole file into memory, checks its header at fixed offsets and decodes the samples after
 * it. Failures are reported through the error text, never by the sample list: a file with
 * inconsistent sizes still gets its samples decoded, so callers must look at error first.
 */
#pragma once
// Reads a 16-bit PCM WAV file strictly (the layout the synthesiser writes), for the audio tests.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audiotest {

struct WavFile {
    std::string error;  // empty when the file is valid
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Builds a little-endian number from its highest byte down: 44 AC 00 00 (hex) gives 0xAC44 =
// 44100. There is no bounds check, so the caller must ensure that the bytes exist.
inline std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

inline WavFile ReadWav(const std::filesystem::path& path) {
    WavFile wav;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        wav.error = "missing";
        return wav;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    const auto tag = [&b](std::size_t at, const char* text) {
        return b.size() >= at + 4 && std::memcmp(b.data() + at, text, 4) == 0;
    };
    // The fixed reads below reach up to byte 43, so shorter files have to leave here.
    if (b.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data")) {
        wav.error = "not a RIFF/WAVE file with fmt and data chunks";
        return wav;
    }
    // The RIFF size excludes its own 8-byte chunk header. From here on a later failed check
    // overwrites the message of an earlier one.
    if (Le(b, 4, 4) != b.size() - 8)
        wav.error = "RIFF size does not match the file";
    if (Le(b, 40, 4) != b.size() - 44)
        wav.error = "data size does not match the file";
    if (Le(b, 16, 4) != 16 || Le(b, 20, 2) != 1)
        wav.error = "not plain PCM";
    wav.channels = static_cast<int>(Le(b, 22, 2));
    wav.sampleRate = static_cast<int>(Le(b, 24, 4));
    wav.bitsPerSample = static_cast<int>(Le(b, 34, 2));
    // For mono at 44100 Hz this means 88200 bytes per second and 2 bytes per frame.
    if (Le(b, 28, 4) != static_cast<std::uint32_t>(wav.sampleRate * wav.channels * 2) ||
        Le(b, 32, 2) != static_cast<std::uint32_t>(wav.channels * 2)) {
        wav.error = "byte rate or block align inconsistent";
    }
    // The condition needs a full pair of bytes, so an odd last byte is not read.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
    }
    return wav;
}

}  // namespace audiotest
