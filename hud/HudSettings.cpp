/*
 * Reads the HUD's scene data over a set of defaults and repairs the row count before handing the
 * values out.
 */
#include "hud/HudSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

HudSettings HudSettings::Load() {
    HudSettings settings;
    if (auto data = engine::Resources::SceneData("Hud")) {
        try {
            // A throw skips the assignment, so the built-in set stays whole.
            settings = engine::JsonSerializer::FromTree<HudSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Hud does not fit: {}; using the built-in values", e.what());
        }
    }
    if (settings.scoreBarCount < 1) {
        engine::Log::Error("scene data Hud: scoreBarCount {} is below 1; using 6", settings.scoreBarCount);
        settings.scoreBarCount = 6;
    }
    return settings;
}
