#pragma once
// Whole-file reads and writes for tests that plant or inspect files byte for byte.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

/// The file's bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::string out;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr)
        return out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    std::fclose(f);
    return out;
}

/// Replaces the file's contents; false when it cannot be written.
inline bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace testsupport
