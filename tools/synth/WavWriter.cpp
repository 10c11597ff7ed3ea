/*
 * Writes a 44-byte header and then the samples, with Put16 and Put32 emitting the low byte first
 * whatever the host's byte order. The data goes to a temporary file that takes the target's name
 * only after the stream has closed.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace synth {

namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        const char byte = static_cast<char>((v >> shift) & 0xFF);
        out.write(&byte, 1);
    }
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    // Written beside the target and renamed, so an interrupted build never leaves a truncated file.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        const auto rate = static_cast<std::uint32_t>(sampleRate);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36. Three samples make 6 data
        // bytes and a size of 42.
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);        // fmt chunk size
        Put16(out, 1);         // PCM
        Put16(out, 1);         // mono
        Put32(out, rate);      // sample rate
        Put32(out, rate * 2);  // byte rate
        Put16(out, 2);         // block align
        Put16(out, 16);        // bits per sample
        out.write("data", 4);
        Put32(out, dataBytes);
        for (float s : samples) {
            // Clamping first keeps the value within 16 bits; -1 maps to -32767, so both polarities
            // scale alike.
            const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    // Outside the block above, so the stream is closed before its file is renamed.
    std::filesystem::rename(temp, path);
}

}  // namespace synth
