#pragma once
// Resources: packaged assets by logical path. The assets folder (the root) holds Resources/ (text
// tables, images, sounds), Scene/ (editor values as JSON) and Localization/. A logical path is
// relative and has no extension ("Cfg/RankCfg", "Skins/skin1"); absolute paths and ".." components are
// refused with an error log, because some names come from data. A missing asset is not logged here:
// each caller logs it in its own words. Main thread only.

#include "engine/json/Json.h"

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
  public:
    /// Text assets above this size are refused.
    static constexpr std::size_t kMaxTextBytes = 8 * 1024 * 1024;

    /// The assets folder; "assets" (relative to the working folder) until the application sets it.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// The text of <root>/Resources/<path> with the first of ".json", ".txt", ".properties" that
    /// exists, without a leading UTF-8 byte order mark. Nothing when there is no such file, the path is
    /// refused, the file is too large or cannot be read (the last three are logged).
    static std::optional<std::string> LoadText(std::string_view path);

    /// The image file for <root>/Resources/<path>: ".svg" if present, else ".png"; nothing otherwise.
    static std::optional<std::filesystem::path> ResolveImage(std::string_view path);

    /// <root>/Scene/<name>.json, whether or not it exists; nothing for a refused name.
    static std::optional<std::filesystem::path> ScenePath(std::string_view name);

    /// The parsed scene data file <root>/Scene/<name>.json. A missing or malformed file logs one error
    /// and gives nothing.
    static std::optional<Json> SceneData(std::string_view name);

    /// True for a non-empty relative path without ".." components or NUL characters. Logs nothing.
    static bool IsSafeLogicalPath(std::string_view path);

    /// The whole text of a file up to kMaxTextBytes, without a leading UTF-8 byte order mark. A file
    /// that is too large or cannot be read logs an error and gives nothing.
    static std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

  private:
    static std::optional<std::filesystem::path> FindResource(
        std::string_view path, std::initializer_list<std::string_view> extensions);
    static bool CheckPath(std::string_view path);
};

}  // namespace engine
