/*
 * Maps languages to names and locale codes, and picks the one to start with. The enum value is the
 * index into three parallel tables, and the English name is what gets stored and handed to the
 * localisation package. StartLanguage() only chooses and stores; Apply() is what makes a language
 * current.
 */
#include "shell/Languages.h"

#include "engine/locale/Localization.h"
#include "engine/storage/PlayerPrefs.h"

#include <array>
#include <cstdlib>

namespace LanguagePick {
namespace {

// The order must follow the Languages enum, here and in the two tables below. An entry too many
// does not compile, but a missing one silently leaves an empty text at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Languages::Max)> kLanguageNames = {
    "English", "Chinese",  "Spanish", "German",  "Korean",     "French",
    "Russian", "Japanese", "Italian", "Turkish", "Portuguese",
};

// ISO 639-1 codes of the locale's language part, in the order of kLanguageNames.
constexpr std::array<std::string_view, static_cast<std::size_t>(Languages::Max)> kLanguageCodes = {
    "en", "zh", "es", "de", "ko", "fr", "ru", "ja", "it", "tr", "pt",
};

constexpr std::array<std::string_view, static_cast<std::size_t>(Languages::Max)> kLanguageNativeNames = {
    "English", "中文",   "Español",  "Deutsch", "한국어",    "Français",
    "Русский", "日本語", "Italiano", "Türkçe",  "Português",
};

}  // namespace

std::string_view NativeName(Languages language) {
    const auto i = static_cast<std::size_t>(language);
    // Max and values beyond it give English. A negative value turns into a huge index, so the one
    // comparison covers it too.
    return i < kLanguageNativeNames.size() ? kLanguageNativeNames[i] : kLanguageNativeNames[0];
}

std::string_view Name(Languages language) {
    const auto i = static_cast<std::size_t>(language);
    return i < kLanguageNames.size() ? kLanguageNames[i] : kLanguageNames[0];
}

std::optional<Languages> FromName(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        // The match is exact, including upper and lower case.
        if (kLanguageNames[i] == name)
            return static_cast<Languages>(i);
    }
    return std::nullopt;
}

Languages FromLocale(std::string_view locale) {
    // "ll_CC.codeset@modifier": only the language part matters here.
    const std::size_t end = locale.find_first_of("_.@-");
    // For "ko_KR.UTF-8" the separator is at 2, which leaves "ko". Without a separator, end is npos
    // and the whole text is kept.
    const std::string_view code = locale.substr(0, end);
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
        // Setting bit 0x20 lower-cases an ASCII letter, so "KO" matches "ko". The length test
        // comes first because "C" or an empty locale has no second character to read.
        if (code.size() == 2 && (code[0] | 0x20) == kLanguageCodes[i][0] &&
            (code[1] | 0x20) == kLanguageCodes[i][1])
            return static_cast<Languages>(i);
    }
    return Languages::English;
}

std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value && *value)
            return value;
    }
    return {};
}

Languages StartLanguage() {
    // A stored name that is missing or unknown falls through to detection, which then overwrites
    // it.
    if (const auto stored = FromName(engine::PlayerPrefs::GetString(kStoredKey)))
        return *stored;
    const Languages detected = FromLocale(EnvironmentLocale());
    engine::PlayerPrefs::SetString(kStoredKey, Name(detected));
    return detected;
}

void Apply(Languages language) {
    engine::Localization::SetLanguage(Name(language));
    engine::PlayerPrefs::SetString(kStoredKey, Name(language));
}

Languages Current() {
    return FromName(engine::Localization::CurrentLanguage()).value_or(Languages::English);
}

}  // namespace LanguagePick
