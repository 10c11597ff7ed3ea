/*
 * Reads the ad layer's scene data over the built-in values and holds both countdowns to at least
 * one second, whichever source they came from.
 */
#include "ads/AdsSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <algorithm>

AdsSettings AdsSettings::Load() {
    AdsSettings settings;
    if (auto data = engine::Resources::SceneData("Ads")) {
        try {
            // Built as a whole before the assignment, so a throw leaves the built-in values
            // intact.
            settings = engine::JsonSerializer::FromTree<AdsSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Ads does not fit: {}; using the built-in values", e.what());
        }
    }
    // A countdown of zero would close an ad before anyone sees it.
    settings.interstitialSeconds = std::max(settings.interstitialSeconds, 1.0f);
    settings.rewardedSeconds = std::max(settings.rewardedSeconds, 1.0f);
    return settings;
}
