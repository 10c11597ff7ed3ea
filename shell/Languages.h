#pragma once
// Languages: the interface languages the game ships, by the names the localisation files carry
// ("Korean" is assets/Localization/Korean.json). On the first start the language follows the
// system locale (LANG and friends); after that the player's choice is stored and kept.

#include <optional>
#include <string>
#include <string_view>

enum class Languages {
    English = 0,
    Chinese = 1,
    Spanish = 2,
    German = 3,
    Korean = 4,
    French = 5,
    Russian = 6,
    Japanese = 7,
    Italian = 8,
    Turkish = 9,
    Portuguese = 10,
    Max = 11,
};

namespace LanguagePick {

/// Stored settings key of the chosen language's name.
inline constexpr const char* kStoredKey = "Language";

std::string_view Name(Languages language);
/// The language's name in itself ("한국어", "Русский"), as a language switch shows it.
std::string_view NativeName(Languages language);
/// The language of that name, or nothing.
std::optional<Languages> FromName(std::string_view name);
/// The language of a POSIX locale value ("ko_KR.UTF-8", "pt_BR", "C", ""): English when it names
/// none of ours.
Languages FromLocale(std::string_view locale);
/// The locale the environment names: LC_ALL, then LC_MESSAGES, then LANG (the first one set).
std::string EnvironmentLocale();
/// The stored choice, else the environment's language (stored then, so it stays put).
Languages StartLanguage();
/// Makes `language` current in the localisation package and stores it.
void Apply(Languages language);
/// The localisation package's current language (English when it is not one of ours).
Languages Current();

}  // namespace LanguagePick
