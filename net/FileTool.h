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
    /// The bytes go to a temporary of a unique name in the same folder first, which is then renamed
    /// over the file: a crash or a full disk leaves the old content, never half of the new.
    static bool CreatFile(const std::string& filePath, std::span<const std::uint8_t> bytes);
    /// Renames `from` over `to` (same folder, so the replacement is whole); false with a line if not.
    static bool ReplaceWith(const std::string& from, const std::string& to);
};

}  // namespace Zanth::Net
