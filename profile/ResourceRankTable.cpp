/*
 * Loads the rank rows once and hands out copies, so callers cannot alter the cached table.
 */
#include "profile/ResourceRankTable.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

namespace Zanth {

std::vector<RankStep> ResourceRankTable::Ranks() {
    if (rows_)
        return *rows_;
    const std::optional<std::string> text = engine::Resources::LoadText(kPath);
    if (!text) {
        engine::Log::Error("{} is null", kPath);
        return {};
    }
    try {
        if (!text->empty())
            rows_ = engine::JsonSerializer::FromJson<std::optional<std::vector<RankStep>>>(*text);
    } catch (const engine::JsonError&) {
    }
    // Empty text, a JSON null and malformed JSON all arrive here with no rows, whereas "[]" is a
    // valid empty table and stays cached.
    if (!rows_) {
        engine::Log::Error("{} Json error", kPath);
        return {};
    }
    return *rows_;
}

}  // namespace Zanth
