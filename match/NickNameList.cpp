/*
 * Loads bot names from a JSON text resource and caches them for the life of the process. ReadNames
 * answers nothing on any failure, and nameList then serves a one-entry fallback without marking
 * the cache as loaded. Callers share one static vector by reference.
 */
#include "match/NickNameList.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<std::vector<std::string>> ReadNames() {
    const std::optional<std::string> text = engine::Resources::LoadText(NickNameList::kCfgPath);
    if (!text) {
        engine::Log::Error("{} is null", NickNameList::kCfgPath);
        return std::nullopt;
    }
    engine::Json tree;
    std::string reason = "no names";
    if (engine::JsonParser::TryParse(*text, tree, &reason) && !tree.is_null()) {
        try {
            auto names = engine::JsonSerializer::FromTree<std::vector<std::string>>(tree);
            // An empty entry would show a bot without a name.
            std::erase_if(names, [](const std::string& name) { return name.empty(); });
            if (!names.empty())
                return names;
            reason = "no names";
        } catch (const engine::JsonError& e) {
            reason = e.what();
        }
    }
    engine::Log::Error("{} Json error", NickNameList::kCfgPath);
    engine::Log::Warning("{}: {}", NickNameList::kCfgPath, reason);
    return std::nullopt;
}

}  // namespace

NickNameList::Cache& NickNameList::Storage() {
    static Cache cache;
    return cache;
}

const std::vector<std::string>& NickNameList::nameList() {
    Cache& cache = Storage();
    if (!cache.loaded) {
        if (auto names = ReadNames()) {
            cache.names = std::move(*names);
            // Set only after a successful read, so a failure is retried, and logged again, at the
            // next call.
            cache.loaded = true;
        } else {
            // Replaces the contents, so repeated failures do not pile up entries. The vector
            // itself stays in place, but a later retry may replace its elements, so references to
            // single names should not be kept.
            cache.names.assign(1, std::string(kFallbackName));
        }
    }
    return cache.names;
}

void NickNameList::ResetForTests() {
    Storage() = Cache{};
}
