/*
 * Turns the bot table's text into rows on the first lookup and keeps the parsed result, so later
 * lookups only index into memory. A lookup goes through m_cfg, which loads and parses while
 * nothing is held yet. When that fails, the lookup falls back to a set of built-in values.
 */
#include "match/AniAttributesManager.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <optional>
#include <string>

namespace {

// The table text as an AICfg; nullptr for empty, null or ill-fitting text.
std::unique_ptr<AICfg> ParseTable(const std::string& text) {
    engine::Json tree;
    std::string reason;
    if (engine::JsonParser::TryParse(text, tree, &reason) && !tree.is_null()) {
        // Valid JSON can still have the wrong shape; the conversion's JsonError ends here as a
        // warning and a nullptr.
        try {
            return std::make_unique<AICfg>(engine::JsonSerializer::FromTree<AICfg>(tree));
        } catch (const engine::JsonError& e) {
            reason = e.what();
        }
    }
    if (!reason.empty())
        engine::Log::Warning("{}: {}", AniAttributesManager::kCfgPath, reason);
    return nullptr;
}

}  // namespace

AICfg* AniAttributesManager::m_cfg() {
    if (!_cfg) {
        const std::optional<std::string> text = engine::Resources::LoadText(kCfgPath);
        if (!text) {
            engine::Log::Error("A cfg is null [no asset] - fatal!!!");
        } else {
            _cfg = ParseTable(*text);
            if (!_cfg)
                engine::Log::Error("A cfg is null - fatal!!!");
        }
    }
    // The manager keeps ownership. A loaded table is not replaced, so the pointer holds for as
    // long as the manager does.
    return _cfg.get();
}

std::shared_ptr<const AniAttributes> AniAttributesManager::GetAtbByDiffIdx(int diff) {
    const AICfg* cfg = m_cfg();
    // A negative difficulty is a caller's bug; it gets the defaults rather than a bad index.
    if (cfg && diff >= 0 && static_cast<std::size_t>(diff) < cfg->AniAttributes.size()) {
        // With 10 rows, 9 is the last index to get here; 10 falls through to the defaults, as a
        // null entry does.
        if (const auto& row = cfg->AniAttributes[static_cast<std::size_t>(diff)])
            return row;
    }
    engine::Log::Error("get A cfg default");
    return GetDefultAtb();
}

std::shared_ptr<AniAttributes> AniAttributesManager::GetDefultAtb() {
    // A new object per call, so changing one default set leaves the others as they were.
    return std::make_shared<AniAttributes>();
}
