#pragma once
// LocalData: typed values in the stored settings, as JSON text (SerializationHelper) under the key
// "<application name>_<key>", optionally enciphered with DESEncoder.
// Callers may rely on: SaveData overwrites the earlier value and returns false (keeping the earlier
// value) when the value could not be enciphered or written. GetData never throws: an absent value gives
// `defaultValue`; a stored value that cannot be deciphered or read as T also gives `defaultValue`,
// after its stored text has been copied to a backup key (never overwriting an earlier backup) and one
// error line logged, so a later save over it loses nothing. A stored JSON null counts as unreadable
// too (SaveData never writes one: an empty optional is stored as empty text), and so does a value
// that GetCheckedData's check refuses.

#include "engine/json/JsonError.h"
#include "profile/SerializationHelper.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Zanth::Helper {

class LocalData {
  public:
    /// The prefix used when the application record names no application.
    static constexpr std::string_view kDevelopmentPrefix = "ZanthDev";
    /// Appended to the storage key of an unreadable value to name its backup ("_2", "_3", ... follow).
    static constexpr std::string_view kUnreadableSuffix = "_unreadable";

    static std::string GetLocalDataKey(std::string_view key);

    template <class T>
    static bool SaveData(std::string_view key, const T& data, bool isEncry) {
        return StoreText(key, SerializationHelper::ToJson(data), isEncry);
    }

    template <class T>
    static T GetData(std::string_view key, bool isEncry, T defaultValue = T{}) {
        return GetCheckedData<T>(
            key, isEncry, [](const T&) { return std::optional<std::string>(); }, std::move(defaultValue));
    }

    /// As GetData, and a value that reads but for which `check` gives a reason is unreadable as well.
    template <class T, class Check>
    static T GetCheckedData(std::string_view key, bool isEncry, Check&& check, T defaultValue = T{}) {
        const Stored stored = LoadText(key, isEncry);
        if (stored.state == Stored::State::Absent)
            return defaultValue;
        if (stored.state == Stored::State::Undecipherable) {
            KeepUnreadable(key, stored.raw, "it cannot be deciphered");
            return defaultValue;
        }
        try {
            T value = SerializationHelper::FromJson<T>(stored.json);
            if constexpr (IsOptional<T>::value) {
                if (!value && !stored.json.empty()) {
                    KeepUnreadable(key, stored.raw, "it holds null");
                    return defaultValue;
                }
            }
            if (const std::optional<std::string> problem = check(value)) {
                KeepUnreadable(key, stored.raw, *problem);
                return defaultValue;
            }
            return value;
        } catch (const engine::JsonError& e) {
            KeepUnreadable(key, stored.raw, e.what());
            return defaultValue;
        }
    }

  private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    struct Stored {
        enum class State { Absent, Readable, Undecipherable };
        State state = State::Absent;
        std::string raw;   // as stored
        std::string json;  // deciphered when enciphered
    };

    static bool StoreText(std::string_view key, const std::string& json, bool isEncry);
    static Stored LoadText(std::string_view key, bool isEncry);
    static void KeepUnreadable(std::string_view key, const std::string& raw, std::string_view reason);
};

}  // namespace Zanth::Helper
