// The stored profile on its way in: the stored text deciphered, read as a record, checked and clamped,
// as UserData does at start-up. The first byte chooses whether the rest is the stored (enciphered) text
// or the JSON inside it, so the fuzzer reaches the record reader without having to encipher.

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "profile/DESEncoder.h"
#include "profile/IItemCatalog.h"
#include "profile/IRankTable.h"
#include "profile/SerializationHelper.h"
#include "profile/UserInfo.h"
#include "profile/UserInfoCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ShippedItems : Zanth::IItemCatalog {
    std::vector<int> SkinIds() override { return {1, 2, 3, 4, 5}; }
    std::vector<int> WeaponIds() override { return {0, 1, 2, 3, 4, 6}; }
};

const std::vector<Zanth::RankStep> kRanks = {{1, 1, 0}, {2, 2, 3}, {3, 3, 8}, {4, 4, 15}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string json;
    if ((data[0] & 1) != 0) {
        json = std::string(rest);
    } else {
        json = Zanth::Helper::DESEncoder::Decrypt(rest);
        if (json == Zanth::Helper::DESEncoder::kDecryptFailed)
            return 0;
    }
    std::optional<Zanth::UserInfo> info;
    try {
        info = Zanth::Helper::SerializationHelper::FromJson<std::optional<Zanth::UserInfo>>(json);
    } catch (const engine::JsonError&) {
        return 0;
    }
    if (!info)
        return 0;
    ShippedItems items;
    if (Zanth::UserInfoCheck::Problem(*info, items))
        return 0;
    Zanth::UserInfoCheck::Clamp(*info, kRanks);
    // A record that passed is sound after clamping: nothing is left to clamp, and it still passes.
    if (!Zanth::UserInfoCheck::Clamp(*info, kRanks).empty() || Zanth::UserInfoCheck::Problem(*info, items))
        std::abort();
    // And it survives being stored again.
    const std::string stored = Zanth::Helper::SerializationHelper::ToJson(*info);
    if (Zanth::Helper::SerializationHelper::FromJson<Zanth::UserInfo>(stored) != *info)
        std::abort();
    return 0;
}
