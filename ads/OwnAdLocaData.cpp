/*
 * Reads and deletes banner files in the data folder, deriving each file's name from its address.
 * Both operations refuse an address without a plain file name, which keeps them inside that
 * folder.
 */
#include "ads/OwnAdLocaData.h"

#include "ads/PlainName.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zanth::OwnAd {

std::map<std::string, std::vector<std::uint8_t>>& OwnAdLocaData::lastBytArr() {
    static std::map<std::string, std::vector<std::uint8_t>> bytes;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> OwnAdLocaData::GetGifLocByteFromBestGif(const std::string& url) {
    const auto name = PlainFileNameOfUrl(url);
    if (!name) {
        engine::Log::Error("{} does not end in a plain file name; its banner is not read", url);
        return std::nullopt;
    }
    std::ifstream in(engine::DataFolder::Get() / *name, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A missing file and an empty one are treated alike, so the caller downloads in both cases.
    if (bytes.empty()) {
        engine::Log::Info("{} gif loc is none !!", url);  // not downloaded yet: the usual first run
        return std::nullopt;
    }
    lastBytArr()[url] = bytes;
    return bytes;
}

bool OwnAdLocaData::DeleteLocFile(const std::string& url) {
    const auto name = PlainFileNameOfUrl(url);
    if (!name)
        return false;
    // The copy in memory goes first, whether or not a file exists.
    lastBytArr().erase(url);
    std::error_code ec;
    // Does not throw; false means there was no file or it could not be removed.
    return std::filesystem::remove(engine::DataFolder::Get() / *name, ec);
}

}  // namespace Zanth::OwnAd
