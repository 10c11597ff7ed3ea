// The engine's JSON parser and codecs on any text an answer or a text asset can hold: parsing never
// throws out of TryParse, what parses writes back as text that parses to the same text again, and the
// record readers the game uses either read a value or throw JsonError.

#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriter.h"
#include "match/SkinCfg.h"
#include "match/WeaponCfg.h"
#include "profile/IRankTable.h"
#include "profile/JsonHelper.h"
#include "profile/UserInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class T>
void ReadAs(std::string_view text) {
    try {
        (void)engine::JsonSerializer::FromJson<T>(text);
    } catch (const engine::JsonError&) {
    }
}

template <class T>
void ReadFieldByField(std::string_view text) {
    try {
        (void)engine::JsonUtility::FromJson<T>(text);
    } catch (const engine::JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Json tree;
    std::string error;
    if (engine::JsonParser::TryParse(text, tree, &error)) {
        const std::string written = engine::JsonWriter::Write(tree);
        engine::Json again;
        if (!engine::JsonParser::TryParse(written, again, &error))
            std::abort();  // the writer produced text its own parser refuses
        if (engine::JsonWriter::Write(again) != written)
            std::abort();  // writing is not stable
    }
    ReadAs<std::optional<Zanth::UserInfo>>(text);
    ReadAs<std::optional<std::vector<Zanth::RankStep>>>(text);
    ReadAs<std::vector<SkinCfg>>(text);
    ReadAs<std::vector<WeaponCfg>>(text);
    ReadFieldByField<JsonHelper::Wrapper<Zanth::RankStep>>(text);
    ReadFieldByField<Zanth::UserInfo>(text);
    return 0;
}
