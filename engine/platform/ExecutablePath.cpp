#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath::Folder() {
    // Linux names the running executable here; argv[0] would depend on how the program was started.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace engine
