/*
 * Loads the settings on the first Get and keeps them in one static slot, so later scene data
 * changes are not seen until a reset. A reset also ends the life of the object that earlier
 * references point to.
 */
#include "net/PlatformSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<PlatformSettings>& PlatformSettingsSlot() {
    static std::optional<PlatformSettings> settings;
    return settings;
}

PlatformSettings Load() {
    PlatformSettings settings;
    if (auto data = engine::Resources::SceneData("Platform")) {
        try {
            // A throw leaves the assignment undone, so the built-in values stay whole.
            settings = engine::JsonSerializer::FromTree<PlatformSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Platform does not fit: {}; using the built-in values", e.what());
        }
    }
    // The negated comparison also catches NaN, which a plain "< 1" would let through.
    if (!(settings.retrySeconds >= 1.0f) || !std::isfinite(settings.retrySeconds)) {
        engine::Log::Error("scene data Platform: retrySeconds {} is below 1; using 60",
                           settings.retrySeconds);
        settings.retrySeconds = 60.0f;
    }
    // Out-of-range counts are bounded without a log line: 0 becomes 1 and 25 becomes 10.
    settings.leaderboardRows = std::clamp(settings.leaderboardRows, 1, 10);
    return settings;
}

}  // namespace

const PlatformSettings& PlatformSettings::Get() {
    if (!PlatformSettingsSlot())
        PlatformSettingsSlot() = Load();
    return *PlatformSettingsSlot();
}

void PlatformSettings::ResetForTests() {
    PlatformSettingsSlot().reset();
}
