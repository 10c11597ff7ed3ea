#pragma once
// ShopLayout: the widgets of the two shop panels. Each panel is a sheet along the bottom of the
// screen (the menu's character stays in view above it): a title, the card list in a clipped scroll
// view with an arrow at each side, the colour arrows (skins), the one action button and a key hint.
// Cards are rarity-tinted, with the picture, name, stars, rated stats, price tag and marks; their
// last child is the dimming overlay.

#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
struct GameContext;
struct ShopSettings;

namespace ShopLayout {

/// The skins panel (a SkinShop on its root), hidden. `sortingBase` is the order of the layer it sits on.
engine::GameObject& BuildSkinsPanel(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                    const ShopSettings& settings, int sortingBase,
                                    std::function<void()> onClose);
/// The weapons panel (a WeaponShop on its root), hidden.
engine::GameObject& BuildWeaponsPanel(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                      const ShopSettings& settings, int sortingBase,
                                      std::function<void()> onClose);

}  // namespace ShopLayout
