/*
 * Chooses the asset and sound folders: a given path first (assets only), then the installed folder
 * found relative to the executable, then the one compiled in. Assets and Sounds pass the running
 * program's folder to the functions that decide.
 */
#include "app/InstallLayout.h"

#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace app {
namespace {

/// `exeFolder`/../share/ringblade/`name` when that folder exists; empty otherwise.
std::filesystem::path Installed(const std::filesystem::path& exeFolder, const char* name) {
    // An empty folder would make the path below relative to the working directory.
    if (exeFolder.empty())
        return {};
    const std::filesystem::path folder = (exeFolder / RINGBLADE_DATA_FROM_BIN / name).lexically_normal();
    std::error_code ec;
    // With the error code, a failed lookup counts as not installed instead of throwing.
    return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

}  // namespace

std::filesystem::path InstallLayout::AssetsFor(const std::optional<std::string>& given,
                                               const std::filesystem::path& exeFolder) {
    // Returned unchecked, so a mistyped path is not replaced by the installed folder.
    if (given)
        return *given;
    const std::filesystem::path installed = Installed(exeFolder, "assets");
    return installed.empty() ? std::filesystem::path(RINGBLADE_DEFAULT_ASSETS) : installed;
}

std::filesystem::path InstallLayout::SoundsFor(const std::filesystem::path& exeFolder) {
    const std::filesystem::path installed = Installed(exeFolder, "sounds");
    return installed.empty() ? std::filesystem::path(RINGBLADE_GENERATED_SOUNDS_DIR) : installed;
}

std::filesystem::path InstallLayout::Assets(const std::optional<std::string>& given) {
    return AssetsFor(given, engine::ExecutablePath::Folder());
}

std::filesystem::path InstallLayout::Sounds() {
    return SoundsFor(engine::ExecutablePath::Folder());
}

}  // namespace app
