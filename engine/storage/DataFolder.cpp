/*
 * Picks, creates and remembers the folder for saved data. Resolve does the picking and creating
 * and leaves the remembered folder alone; Get calls it under the lock when nothing is remembered
 * yet and keeps the result. Set stores its path as given, without creating it or making it
 * absolute, so a caller normally passes it a path that came from Resolve.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kFolderName = "ringblade";

std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::filesystem::path>& CurrentFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// The XDG base directory rules make relative values invalid, to be ignored like empty ones.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too, since its first character is the terminating NUL.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteEnv("HOME"))
        return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        // pw_dir points into the local buffer, so the path has to be built from it before the
        // function returns.
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

std::filesystem::path DefaultFolder() {
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"))
        return *xdg / kFolderName;
    return HomeFolder() / ".local" / "share" / kFolderName;
}

// mkdir each missing component with 0700 so a fresh ~/.local/share is private too;
// std::filesystem::create_directories would use 0777 & umask.
bool MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    // The path grows by one component per turn: "/", "/home", "/home/u". Folders that exist
    // already answer EEXIST and keep the mode they have.
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("Could not create data folder {}: {}", partial.string(), std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    // EEXIST is also what mkdir gives for a plain file of that name, so only this check proves the
    // result is a folder.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log::Error("Data folder {} is not a directory", folder.string());
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overridePath) {
    std::filesystem::path folder = overridePath && !overridePath->empty() ? *overridePath : DefaultFolder();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec)
        folder = absolute.lexically_normal();
    // A normalised "/data/game/" has an empty file name, and its parent path is "/data/game".
    if (!folder.has_filename())
        folder = folder.parent_path();  // drop a trailing slash
    MakeFolders(folder);
    return folder;
}

bool DataFolder::IsWritable(const std::filesystem::path& folder) {
    // mkstemp replaces the X characters in place, so probe must be a writable copy; afterwards it
    // holds the real name that unlink needs.
    std::string probe = (folder / ".write-probe-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

void DataFolder::Set(const std::filesystem::path& folder) {
    std::lock_guard lock(FolderMutex());
    CurrentFolder() = folder;
}

std::filesystem::path DataFolder::Get() {
    std::lock_guard lock(FolderMutex());
    // The lock is held while Resolve runs, so Resolve must not call Get, Set or Reset: the mutex
    // is not recursive.
    if (!CurrentFolder())
        CurrentFolder() = Resolve();
    return *CurrentFolder();
}

void DataFolder::Reset() {
    std::lock_guard lock(FolderMutex());
    CurrentFolder().reset();
}

}  // namespace engine
