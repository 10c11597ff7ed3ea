/*
 * Reads the widget's settings from scene data, falling back to the defaults in the struct.
 */
#include "ads/OwnAdSettings.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

namespace Zanth::OwnAd {

OwnAdSettings OwnAdSettings::Load() {
    OwnAdSettings settings;
    if (auto data = engine::Resources::SceneData("OwnAds")) {
        try {
            // The assignment happens only after FromTree has returned, so an exception leaves
            // every default in place.
            settings = engine::JsonSerializer::FromTree<OwnAdSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data OwnAds does not fit: {}; using the built-in values", e.what());
        }
    }
    return settings;
}

}  // namespace Zanth::OwnAd
