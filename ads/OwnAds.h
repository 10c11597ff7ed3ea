#pragma once
// OwnAds: the cross-promotion feature's builder. It puts the widget over the menu (its own layer,
// under the menu's panels), registers it as the run's own-ad answerer and shows it only in the menu.

struct GameContext;
namespace engine {
class Scene;
}

namespace Zanth::OwnAd {
class OwnAdShow;
}

Zanth::OwnAd::OwnAdShow& BuildOwnAds(engine::Scene& scene, GameContext& ctx);
