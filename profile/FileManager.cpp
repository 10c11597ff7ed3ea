/*
 * Reads, writes and deletes single files, each by a plain name inside a folder. CreateFile,
 * LoadFile and DeleteFile work in the folder the caller passes; FileSaveByte and FileGetByte keep
 * raw bytes in the engine's data folder. These five check the name before touching the disk.
 * GetStreamFilePath only builds a path under the resource root and opens nothing.
 */
#include "profile/FileManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <system_error>

namespace Zanth {
namespace {

bool CheckName(std::string_view name) {
    if (FileManager::IsPlainFileName(name))
        return true;
    engine::Log::Error("Refused the file name \"{}\": not a plain file name", name);
    return false;
}

// Callers set errno to 0 before opening a file, so the text does not stem from an earlier,
// unrelated error.
std::string LastError() {
    return std::strerror(errno);
}

}  // namespace

bool FileManager::IsPlainFileName(std::string_view name) {
    // The length 3 is needed because the set contains a null character, where a plain literal
    // would end. "a/b" and ".." are refused, "..a" passes.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string FileManager::GetStreamFilePath(std::string_view fileName, std::string_view extension) {
    // The dot is added here, so the extension comes without one: "cfg" and "txt" give "cfg.txt".
    return (engine::Resources::Root() / (std::string(fileName) + "." + std::string(extension))).string();
}

bool FileManager::CreateFile(const std::filesystem::path& path, std::string_view name,
                             std::string_view info) {
    if (!CheckName(name))
        return false;
    const std::filesystem::path file = path / name;
    std::error_code ec;
    std::filesystem::remove(file, ec);  // a fresh file, never a write through an old link
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(info.data(), static_cast<std::streamsize>(info.size()));
        // The newline becomes part of the file, so "abc" is stored as four bytes and LoadFile
        // returns all four.
        out.put('\n');
        // Closing writes out the buffered rest, so the stream is tested only afterwards; the same
        // test catches a failed open.
        out.close();
    }
    if (!out) {
        engine::Log::Error("Cannot write file {}: {}", file.string(), LastError());
        return false;
    }
    return true;
}

std::optional<std::string> FileManager::LoadFile(const std::filesystem::path& path, std::string_view name) {
    if (!CheckName(name))
        return std::nullopt;
    const std::filesystem::path file = path / name;
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("Cannot open file {}: {}", file.string(), LastError());
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileManager::DeleteFile(const std::filesystem::path& path, std::string_view name) {
    if (!CheckName(name))
        return false;
    std::error_code ec;
    // A missing file sets no error, so deleting it counts as success.
    std::filesystem::remove(path / name, ec);
    if (ec) {
        engine::Log::Error("Cannot delete file {}: {}", (path / name).string(), ec.message());
        return false;
    }
    return true;
}

bool FileManager::FileSaveByte(std::string_view name, std::span<const std::uint8_t> bytArr,
                               std::string_view extension) {
    // The extension is joined as given, dot included, and the check runs on the joined name, so a
    // separator in either part is refused.
    const std::string fileName = std::string(name) + std::string(extension);
    if (!CheckName(fileName))
        return false;
    const std::filesystem::path file = engine::DataFolder::Get() / fileName;
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The last chunk takes what is left, and a stream error ends the loop. An empty array skips it
    // and leaves an empty file.
    for (std::size_t done = 0; out && done < bytArr.size();) {
        const std::size_t chunk = std::min(kCopyChunkBytes, bytArr.size() - done);
        out.write(reinterpret_cast<const char*>(bytArr.data() + done), static_cast<std::streamsize>(chunk));
        done += chunk;
    }
    out.flush();
    out.close();
    if (!out) {
        engine::Log::Error("Cannot write file {}: {}", file.string(), LastError());
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> FileManager::FileGetByte(std::string_view name,
                                                                  std::string_view extension) {
    const std::string fileName = std::string(name) + std::string(extension);
    if (!CheckName(fileName))
        return std::nullopt;
    const std::filesystem::path file = engine::DataFolder::Get() / fileName;
    std::error_code ec;
    // A missing file is an ordinary answer here and is not logged.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        engine::Log::Error("文件读取错误 error : {}", ec.message());
        return std::nullopt;
    }
    // The read takes a signed count, and a resize past max_size throws length_error, which the
    // bad_alloc handler below does not catch.
    if (size > static_cast<std::uintmax_t>(std::numeric_limits<std::streamsize>::max()) ||
        size > std::vector<std::uint8_t>().max_size()) {
        engine::Log::Error("文件读取错误 error : {} is too large to read", file.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        engine::Log::Error("文件读取错误 error : {} is too large to read", file.string());
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (in)
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        engine::Log::Error("文件读取错误 error : {}", LastError());
    return bytes;
}

}  // namespace Zanth
