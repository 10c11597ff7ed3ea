/*
 * Turns the shop's scene data into settings, using the member defaults when the data is missing or
 * does not convert, and maps a rarity to a card tint.
 */
#include "shop/ShopSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <algorithm>

ShopSettings ShopSettings::Load() {
    const auto data = engine::Resources::SceneData("Shop");  // a missing file is logged there
    if (!data)
        return {};
    try {
        ShopSettings settings = engine::JsonSerializer::FromTree<ShopSettings>(*data);
        if (settings.offsetOfChildX <= 0) {
            engine::Log::Error("scene data Shop: card spacing {} is not positive; using {}",
                               settings.offsetOfChildX, ShopSettings{}.offsetOfChildX);
            // Only the spacing is replaced; the other loaded values are kept.
            settings.offsetOfChildX = ShopSettings{}.offsetOfChildX;
        }
        return settings;
    } catch (const std::exception& e) {
        engine::Log::Error("scene data Shop does not fit: {}; using the built-in values", e.what());
        return {};
    }
}

const engine::Color& ShopSettings::RarityColor(int rarity) const {
    static const engine::Color kPlain{0.55f, 0.6f, 0.66f, 1.0f};
    if (rarityColors.empty())
        return kPlain;
    // Rarities count from 1: with five tints, rarity 0 or 1 takes entry 0 and rarity 9 takes entry
    // 4. The empty list has to return earlier, as it would give clamp an upper bound of -1.
    const int at = std::clamp(rarity - 1, 0, static_cast<int>(rarityColors.size()) - 1);
    return rarityColors[static_cast<std::size_t>(at)];
}
