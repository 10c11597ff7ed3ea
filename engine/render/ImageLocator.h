#pragma once
// ImageLocator: finds the file behind a logical image path ("Skins/skin1") under an assets folder:
// <root>/Resources/<path>.svg if present, else .png. Paths that are absolute or climb out of the
// folder with ".." are refused, because some names come from data.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class ImageLocator {
  public:
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& assetsRoot,
                                                        std::string_view logicalPath);
    static bool IsSafeLogicalPath(std::string_view logicalPath);
};

}  // namespace engine
