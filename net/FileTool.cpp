#include "net/FileTool.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Zanth::Net {

void FileTool::CreateDirectory(const std::string& filePath) {
    if (filePath.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        engine::Log::Error("cannot create the folder {}: {}", folder.string(), ec.message());
}

bool FileTool::CreatFile(const std::string& filePath, std::span<const std::uint8_t> bytes) {
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        engine::Log::Error("cannot write {}", filePath);
        return false;
    }
    return true;
}

}  // namespace Zanth::Net
