#pragma once
// FileManager: whole-file text and byte helpers for the cache files in the data folder.
// Callers may rely on: every name must be a plain file name (no folder separators, not "." or "..",
// no NUL), because some names come from server data; any other name is refused with an error line.
// Nothing here throws: failures are logged and reported through the result.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zanth {

class FileManager {
  public:
    /// FileSaveByte copies at most this many bytes per write.
    static constexpr std::size_t kCopyChunkBytes = 10 * 1024 * 1024;

    /// The packaged (read-only) assets folder followed by "/<fileName>.<extension>".
    static std::string GetStreamFilePath(std::string_view fileName, std::string_view extension);

    /// Replaces <path>/<name> with `info` followed by a line end.
    static bool CreateFile(const std::filesystem::path& path, std::string_view name, std::string_view info);
    /// The whole text of <path>/<name>; nothing (logged) when it cannot be opened.
    static std::optional<std::string> LoadFile(const std::filesystem::path& path, std::string_view name);
    static bool DeleteFile(const std::filesystem::path& path, std::string_view name);

    /// Writes all of `bytArr` to <data folder>/<name><extension> (extension with its dot).
    static bool FileSaveByte(std::string_view name, std::span<const std::uint8_t> bytArr,
                             std::string_view extension);
    /// The bytes of <data folder>/<name><extension>; nothing when the file does not exist. A read error
    /// is logged and the array, as far as it was filled, still returned.
    static std::optional<std::vector<std::uint8_t>> FileGetByte(std::string_view name,
                                                                std::string_view extension);

    /// True for a non-empty name without '/', '\\' or NUL that is not "." or "..".
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace Zanth
