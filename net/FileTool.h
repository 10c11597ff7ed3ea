#pragma once
// FileTool: the two file steps the downloaders need.

#include <cstdint>
#include <span>
#include <string>

namespace Zanth::Net {

class FileTool {
  public:
    /// Creates the folder part of `filePath` (and missing parents); nothing for an empty path.
    static void CreateDirectory(const std::string& filePath);
    /// Writes `bytes` as the file's whole content, creating or replacing it; false when it cannot.
    static bool CreatFile(const std::string& filePath, std::span<const std::uint8_t> bytes);
};

}  // namespace Zanth::Net
