#pragma once
// SpriteAssets: sprites by logical image path ("Skins/skin1") under the assets folder, loaded once and
// shared. A missing or broken image logs one error and reads as null from then on. Main thread only.

#include "engine/render/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SpriteAssets {
  public:
    /// The assets folder (holding Resources/); "assets" until the application sets it.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// The sprite for <root>/Resources/<path>.svg or .png; null when there is none.
    static std::shared_ptr<Sprite> Get(std::string_view logicalPath);
    /// Forgets every loaded sprite (sprites still in use stay alive with their users).
    static void Clear();
};

}  // namespace engine
