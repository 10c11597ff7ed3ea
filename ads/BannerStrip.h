#pragma once
// BannerStrip: the ad banner as a strip along the bottom edge of the menu (the top edge for the kit's
// top positions): a badge, the promoted game's banner and name, and the network serving it. It shows while a
// banner is up and the menu is on screen, and hides during matches.

#include "ads/AdKit.h"
#include "ads/AdsSettings.h"
#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

struct GameContext;

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace Zanth {
class GIFPlay;
}

namespace Zanth::Ads {

class BannerStrip : public engine::Component, public IBanner {
  public:
    static BannerStrip& Build(engine::Scene& scene, GameContext& context, const AdsSettings& settings);

    void Show(const std::string& network, const PromotedGame& game, int position);
    void Hide();
    /// A banner is up (it may be out of sight during a match).
    bool BannerUp() const { return up_; }
    /// The strip is on screen.
    bool Visible() const;

    bool BannerAtBottom() override;

  private:
    void Apply();

    engine::WeakRef<engine::GameObject> root_;
    engine::WeakRef<engine::Text> name_, network_;
    engine::WeakRef<GIFPlay> gif_;
    bool up_ = false;
    bool inMenu_ = true;
    int position_ = 1;
};

}  // namespace Zanth::Ads
