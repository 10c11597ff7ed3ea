/*
 * Finds the colour a skin wears by building a settings key from its body image's file name, with
 * the first palette entry as the fallback. The image list and the palette both belong to the match
 * controller, so without one Stored gives white.
 */
#include "shop/SkinColor.h"

#include "engine/storage/PlayerPrefs.h"
#include "match/GameManager.h"

#include <cmath>
#include <filesystem>

namespace SkinColor {

std::string ImageName(SKINTYPE type) {
    const GameManager* gm = GameManager::instance();
    // Skin numbers start at 1 and the image list at 0: type 1 reads entry 0, while type 0 gives -1
    // and so no name.
    const int index = static_cast<int>(type) - 1;
    if (!gm || index < 0 || index >= static_cast<int>(gm->settings().skins.size()))
        return {};
    return std::filesystem::path(gm->settings().skins[static_cast<std::size_t>(index)].image)
        .filename()
        .string();
}

std::string Key(SKINTYPE type) {
    const std::string name = ImageName(type);
    // A nameless skin gets no key at all; a bare "Color" would be shared by every such skin.
    return name.empty() ? std::string{} : name + "Color";
}

const std::vector<engine::Color>& Palette() {
    // Static, so the returned reference stays valid when there is no controller.
    static const std::vector<engine::Color> kNone;
    const GameManager* gm = GameManager::instance();
    return gm ? gm->inGameObjectColors : kNone;
}

engine::Color Stored(SKINTYPE type) {
    const std::vector<engine::Color>& palette = Palette();
    const engine::Color fallback = palette.empty() ? engine::Color{1, 1, 1, 1} : palette.front();
    const std::string key = Key(type);
    return key.empty() ? fallback : engine::PlayerPrefs::GetColor(key, fallback);
}

bool Same(const engine::Color& a, const engine::Color& b) {
    // Stored colours go through text; a hair of difference is the same colour.
    constexpr float kEps = 1e-3f;
    return std::abs(a.r - b.r) < kEps && std::abs(a.g - b.g) < kEps && std::abs(a.b - b.b) < kEps &&
           std::abs(a.a - b.a) < kEps;
}

int IndexOf(const engine::Color& color, const std::vector<engine::Color>& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (Same(palette[i], color))
            return static_cast<int>(i);
    }
    // An unknown colour counts as the first entry, so stepping has a place to start from.
    return 0;
}

}  // namespace SkinColor
