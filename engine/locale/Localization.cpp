/*
 * Keeps the current language, its merged texts and the change event in one static State that every
 * public call except LanguageFile works on. SetLanguage fills it in a fixed order: the main file,
 * then the feature files, then the name, and last the event. Translate only looks up what was
 * loaded then, so edits to the files show up after the next SetLanguage.
 */
#include "engine/locale/Localization.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParser.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <vector>

namespace engine {

// Built on first use, so callers do not depend on the initialization order of globals.
Localization::State& Localization::Current() {
    static State state;
    return state;
}

std::filesystem::path Localization::LanguageFile(std::string_view language) {
    std::filesystem::path file = Resources::Root() / "Localization" / std::filesystem::path(language);
    // Appended rather than set as an extension, so a dot within the name survives: "a.b" becomes
    // "a.b.json".
    file += ".json";
    return file;
}

std::map<std::string, std::string, std::less<>> Localization::LoadTexts(const std::filesystem::path& file) {
    std::map<std::string, std::string, std::less<>> texts;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Localization: no text file {}", file.string());
        return texts;
    }
    const auto content = Resources::ReadTextFile(file);
    if (!content)
        return texts;  // already logged
    Json tree;
    std::string error;
    JsonLimits limits;
    limits.maxBytes = Resources::kMaxTextBytes;
    // An `error` still empty in this branch is taken to mean that parsing worked but the top level
    // was no object.
    if (!JsonParser::TryParse(*content, tree, &error, limits) || !tree.is_object()) {
        Log::Error("Localization: {} is not a JSON object of texts: {}", file.string(),
                   error.empty() ? "the top level is not an object" : error);
        return texts;
    }
    int skipped = 0;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        if (it.value().is_string()) {
            texts.insert_or_assign(it.key(), it.value().get<std::string>());
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        Log::Warning("Localization: {} entries of {} are not texts and were skipped", skipped, file.string());
    return texts;
}

void Localization::SetLanguage(std::string_view language) {
    if (!Resources::IsSafeLogicalPath(language) || language.find('/') != std::string_view::npos) {
        Log::Error("Localization: refused the language name \"{}\"", language);
        return;
    }
    State& state = Current();
    // Replaces the old texts outright, so keys missing from the new language do not keep their
    // former translation.
    state.texts = LoadTexts(LanguageFile(language));
    // Features keep their own texts beside the main file: Localization/<Feature>/<Language>.json.
    // The main file wins a key both define.
    std::vector<std::filesystem::path> featureFiles;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Resources::Root() / "Localization", ec), end;
         !ec && it != end; it.increment(ec)) {
        std::filesystem::path file = it->path() / std::filesystem::path(language);
        file += ".json";
        // Separate from `ec`, so a failed check on one entry does not end the loop over the
        // folder.
        std::error_code fileEc;
        if (it->is_directory(fileEc) && std::filesystem::is_regular_file(file, fileEc))
            featureFiles.push_back(std::move(file));
    }
    // Directory order is unspecified. Since merge keeps a key that is already present, sorting
    // makes the same feature file win a shared key on every run.
    std::sort(featureFiles.begin(), featureFiles.end());
    for (const std::filesystem::path& file : featureFiles)
        state.texts.merge(LoadTexts(file));
    // Naming the current language again reloads its texts but raises no event.
    if (state.language == language)
        return;
    state.language = std::string(language);
    // Raised last, so a handler that calls Translate or CurrentLanguage sees the new language.
    state.languageChanged.Raise();
}

const std::string& Localization::CurrentLanguage() {
    return Current().language;
}

std::string Localization::Translate(std::string_view key, std::string_view fallback) {
    const State& state = Current();
    const auto it = state.texts.find(key);
    if (it != state.texts.end() && !it->second.empty())
        return it->second;
    return std::string(fallback.empty() ? key : fallback);
}

Event<>& Localization::LanguageChanged() {
    return Current().languageChanged;
}

void Localization::Reset() {
    State& state = Current();
    state.language = "English";
    state.texts.clear();
    state.languageChanged.Clear();
}

}  // namespace engine
