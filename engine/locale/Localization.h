#pragma once
// Localization: the interface language and the translation of text keys. Each language is one JSON
// object file, <assets>/Localization/<Language>.json ("English", "Korean"), mapping keys to texts,
// plus one file per feature folder, <assets>/Localization/<Feature>/<Language>.json;
// keys are often the English text itself ("Killed : {0}"). A missing or malformed file logs one error
// and leaves the language with no texts, so every lookup gets its fallback. LanguageChanged is raised
// after SetLanguage switches to a different name. Main thread only.

#include "engine/core/Event.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Localization {
  public:
    /// Loads the texts of `language` from the Localization folder of Resources::Root(). A name that is
    /// not a plain file name ("../x", "a/b", "") is refused with an error and changes nothing.
    static void SetLanguage(std::string_view language);

    /// "English" until SetLanguage names another language.
    static const std::string& CurrentLanguage();

    /// The current language's text for `key`; else `fallback` when it is not empty; else the key.
    /// An empty text in the file counts as missing.
    static std::string Translate(std::string_view key, std::string_view fallback = {});

    static Event<>& LanguageChanged();

    /// The file SetLanguage reads for `language`.
    static std::filesystem::path LanguageFile(std::string_view language);

    /// Back to "English" with no texts and no subscribers (for tests).
    static void Reset();

  private:
    struct State {
        std::string language = "English";
        std::map<std::string, std::string, std::less<>> texts;
        Event<> languageChanged;
    };
    static State& Current();
    static std::map<std::string, std::string, std::less<>> LoadTexts(const std::filesystem::path& file);
};

}  // namespace engine
