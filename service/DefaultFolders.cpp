/*
 * Looks for each folder in the installed layout, starting from the running executable's own
 * folder, and falls back to a path fixed at compile time when no directory is there. Content() and
 * Files() find that folder, then pass it to ContentFor() and FilesFor(), which make the choice.
 */
#include "service/DefaultFolders.h"

#include <system_error>

namespace service {
namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::string InstalledOr(const std::filesystem::path& exeFolder, const char* name, const char* fallback) {
    if (exeFolder.empty())
        return fallback;
    const std::filesystem::path folder =
        (exeFolder / RINGBLADE_DATA_FROM_BIN / "service" / name).lexically_normal();
    std::error_code ec;
    // An error here also reads as "not a directory", so it ends in the fallback.
    return std::filesystem::is_directory(folder, ec) ? folder.string() : fallback;
}

}  // namespace

std::string DefaultFolders::ContentFor(const std::filesystem::path& exeFolder) {
    return InstalledOr(exeFolder, "content", RINGBLADE_SERVICE_CONTENT_DIR);
}

std::string DefaultFolders::FilesFor(const std::filesystem::path& exeFolder) {
    return InstalledOr(exeFolder, "files", RINGBLADE_SERVICE_FILES_DIR);
}

std::string DefaultFolders::Content() {
    return ContentFor(ExecutableFolder());
}

std::string DefaultFolders::Files() {
    return FilesFor(ExecutableFolder());
}

}  // namespace service
