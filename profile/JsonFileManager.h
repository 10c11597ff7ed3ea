#pragma once
// JsonFileManager: server answers cached verbatim as "<name>.json" in the data folder, read back with
// the engine's field-by-field JSON form (JsonUtility). A list travels as the "data" member of Pack.
// Callers may rely on: GetObjectListForJsonName never throws; a missing file logs
// "<path> - 读取的文件不存在！" and an unreadable or malformed one logs one error line, and both give
// nothing, so the caller fetches from the network instead.

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonUtility.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Zanth {

class JsonFileManager {
  public:
    template <class T>
    struct Pack {
        T data{};
        RB_JSON_FIELDS(data)
    };

    static std::string GetJsonPath(std::string_view jsonName);

    /// Writes `content` (enciphered first when `isEncry`) to the cache file; false when it could not.
    static bool SaveJson(std::string_view fileName, std::string_view content, bool isEncry);

    template <class T>
    static std::optional<T> GetObjectListForJsonName(std::string_view jsonName, bool isEncry,
                                                     bool isRemoveSymbol) {
        const std::optional<std::string> text = ReadCache(jsonName, isEncry);
        if (!text)
            return std::nullopt;
        try {
            return FromJson<T>(*text, isRemoveSymbol);
        } catch (const engine::JsonError& e) {
            engine::Log::Error("{} - {}", GetJsonPath(jsonName), e.what());
            return std::nullopt;
        }
    }

    /// Nothing for the text "null"; `isRemoveSymbol` deletes every line feed, carriage return, tab and
    /// space first, inside string values too. Throws engine::JsonError for malformed text.
    template <class T>
    static std::optional<T> FromJson(std::string_view json, bool isRemoveSymbol) {
        if (json == "null")
            return std::nullopt;
        const std::string text = isRemoveSymbol ? RemoveSymbols(json) : std::string(json);
        if constexpr (kIsList<T>) {
            return engine::JsonUtility::FromJson<Pack<T>>("{\"data\":" + text + "}").data;
        } else {
            return engine::JsonUtility::FromJson<T>(text);
        }
    }

    /// A list as its bare JSON array; any other record as its JSON object.
    template <class T>
    static std::string ToJson(const T& obj) {
        if constexpr (kIsList<T>) {
            const std::string packed = engine::JsonUtility::ToJson(Pack<T>{obj});
            return packed.substr(8, packed.size() - 9);  // drop {"data": and the closing }
        } else {
            return engine::JsonUtility::ToJson(obj);
        }
    }
    template <class T>
    static std::string ToJson(const std::optional<T>& obj) {
        return obj ? ToJson(*obj) : std::string("null");
    }

  private:
    template <class T>
    struct IsList : std::false_type {};
    template <class E, class A>
    struct IsList<std::vector<E, A>> : std::true_type {};
    template <class T>
    static constexpr bool kIsList = IsList<T>::value;

    static std::optional<std::string> ReadCache(std::string_view jsonName, bool isEncry);
    static std::string RemoveSymbols(std::string_view text);
};

}  // namespace Zanth
