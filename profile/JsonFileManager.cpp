/*
 * Moves JSON text between memory and cache files in the data folder, enciphering or deciphering it
 * on request. SaveJson and ReadCache must be given the same isEncry for a file, since nothing in
 * the file name records which form was written.
 */
#include "profile/JsonFileManager.h"

#include "engine/storage/DataFolder.h"
#include "profile/DESEncoder.h"
#include "profile/FileManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zanth {

std::string JsonFileManager::GetJsonPath(std::string_view jsonName) {
    return (engine::DataFolder::Get() / (std::string(jsonName) + ".json")).string();
}

bool JsonFileManager::SaveJson(std::string_view fileName, std::string_view content, bool isEncry) {
    std::string text(content);
    if (isEncry) {
        text = Helper::DESEncoder::Encrypt(content);
        // Encrypt signals failure through a marker text, so it is compared before writing;
        // otherwise the marker would replace the earlier cache contents.
        if (text == Helper::DESEncoder::kEncryptFailed) {
            engine::Log::Error("{} was not written: it could not be enciphered", GetJsonPath(fileName));
            return false;
        }
    }
    return FileManager::CreateFile(engine::DataFolder::Get(), std::string(fileName) + ".json", text);
}

std::optional<std::string> JsonFileManager::ReadCache(std::string_view jsonName, bool isEncry) {
    const std::string fileName = std::string(jsonName) + ".json";
    // This comes before the path is built, so a name such as "../x" cannot lead the read outside
    // the data folder.
    if (!FileManager::IsPlainFileName(fileName)) {
        engine::Log::Error("Refused the file name \"{}\": not a plain file name", fileName);
        return std::nullopt;
    }
    const std::string path = GetJsonPath(jsonName);
    std::error_code ec;
    // The error_code overload reports failures without throwing; a directory also counts as
    // missing here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Error("{} - 读取的文件不存在！", path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        engine::Log::Error("{} - the file cannot be opened", path);
        return std::nullopt;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    return isEncry ? Helper::DESEncoder::Decrypt(text) : text;
}

std::string JsonFileManager::RemoveSymbols(std::string_view text) {
    std::string out(text);
    std::erase_if(out, [](char c) { return c == '\n' || c == ' ' || c == '\t' || c == '\r'; });
    return out;
}

}  // namespace Zanth
