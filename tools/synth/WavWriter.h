#pragma once
// WavWriter: writes mono float samples (-1..1) as a 16-bit PCM RIFF/WAVE file.

#include <filesystem>
#include <vector>

namespace synth {

/// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace synth
