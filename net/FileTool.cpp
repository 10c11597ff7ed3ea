/*
 * Creates folders and replaces files whole through POSIX calls. CreatFile writes a temporary
 * beside the target, flushes and closes it, sets its permissions and only then lets ReplaceWith
 * rename it over the target. A failure on the way removes the temporary and leaves the target as
 * it was.
 */
#include "net/FileTool.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Zanth::Net {
namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped; an empty span
// succeeds without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void FileTool::CreateDirectory(const std::string& filePath) {
    if (filePath.empty())
        return;
    // For "a/b/c.png" this is "a/b"; a bare "c.png" has no folder to create.
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        engine::Log::Error("cannot create the folder {}: {}", folder.string(), ec.message());
}

bool FileTool::CreatFile(const std::string& filePath, std::span<const std::uint8_t> bytes) {
    // mkstemp gives a name no other writer (another download of the same file included) is using.
    std::string pattern = filePath + ".XXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        engine::Log::Error("cannot write {}: {}", filePath, std::strerror(errno));
        return false;
    }
    const std::string temp(name.data());
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    // mkstemp makes the file private; a saved file gets the usual permissions.
    ok = ok && ::chmod(temp.c_str(), 0644) == 0;
    if (!ok) {
        engine::Log::Error("cannot write {}: {}", filePath, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (!ReplaceWith(temp, filePath)) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FileTool::ReplaceWith(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        engine::Log::Error("cannot move {} to {}: {}", from, to, ec.message());
        return false;
    }
    return true;
}

}  // namespace Zanth::Net
