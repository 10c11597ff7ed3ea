/*
 * Turns a logical image path into an existing file by trying each extension in turn, once
 * Resources has accepted the path. The result is nullopt both for a refused path and for one with
 * no file.
 */
#include "engine/render/ImageLocator.h"

#include "engine/resources/Resources.h"

#include <system_error>

namespace engine {

bool ImageLocator::IsSafeLogicalPath(std::string_view logicalPath) {
    return Resources::IsSafeLogicalPath(logicalPath);
}

std::optional<std::filesystem::path> ImageLocator::Resolve(const std::filesystem::path& assetsRoot,
                                                           std::string_view logicalPath) {
    if (!IsSafeLogicalPath(logicalPath))
        return std::nullopt;
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path candidate = assetsRoot / "Resources" / (std::string(logicalPath) + ext);
        // With an error_code, a failed file system query counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
