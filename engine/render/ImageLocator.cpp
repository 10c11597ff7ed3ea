#include "engine/render/ImageLocator.h"

#include <system_error>

namespace engine {

bool ImageLocator::IsSafeLogicalPath(std::string_view logicalPath) {
    if (logicalPath.empty() || logicalPath.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(logicalPath)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const auto& part : p) {
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> ImageLocator::Resolve(const std::filesystem::path& assetsRoot,
                                                           std::string_view logicalPath) {
    if (!IsSafeLogicalPath(logicalPath))
        return std::nullopt;
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path candidate = assetsRoot / "Resources" / (std::string(logicalPath) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
