/*
 * Loads the bots' settings from scene data and turns lists of layer names into masks. Data that
 * does not fit is logged and replaced by the defaults of the struct, so Load still returns usable
 * settings.
 */
#include "bots/BotSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"

#include <exception>

// An empty list, or one with only unknown names, gives 0.
std::uint32_t BotSettings::Mask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = engine::LayerMask::NameToLayer(name);
        if (layer < 0) {
            engine::Log::Error("bot settings: no physics layer named '{}'", name);
            continue;
        }
        mask |= engine::LayerMask::Of(layer);
    }
    return mask;
}

BotSettings BotSettings::Load() {
    BotSettings settings;
    if (auto data = engine::Resources::SceneData("Bots")) {
        try {
            settings = engine::JsonSerializer::FromTree<BotSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Bots does not fit: {}; using the built-in values", e.what());
            settings = BotSettings{};
        }
    }
    // Three food entries are read by need; a short list falls back to the built-in ones.
    if (settings.xpFoodLayers.size() < 3) {
        engine::Log::Error("scene data Bots: xpFoodLayers needs three entries; using the built-in ones");
        settings.xpFoodLayers = BotSettings{}.xpFoodLayers;
    }
    return settings;
}
