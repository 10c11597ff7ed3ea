#pragma once
// AdOverlay: a full-screen ad on top of every other screen: the promoted game on a card, a ring that
// counts the ad's seconds down in real time, then a close button. The game's clock stands still and
// the screens below get no input while it shows. An interstitial closes only after its countdown; a
// rewarded video may be closed at any time, and counts as watched only when its countdown ran out.
// One ad at a time; each shown ad answers its close callback exactly once.

#include "ads/AdKit.h"
#include "ads/AdsSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <string>

struct GameContext;

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace Zanth {
class GIFPlay;
}

namespace Zanth::Ads {

class BannerStrip;

class AdOverlay : public engine::Component, public engine::Screen, public IAdPresenter {
  public:
    static AdOverlay& Build(engine::Scene& scene, GameContext& context, const AdsSettings& settings);

    bool Present(AdKind kind, const std::string& network, const PromotedGame& game,
                 std::function<void(bool watched)> closed) override;
    bool Presenting() const override { return presenting_; }
    void ShowBanner(const std::string& network, const PromotedGame& game, int position) override;
    void HideBanner() override;

    /// Closes the ad if its close is allowed now (the close button and Escape).
    void RequestClose();
    /// Seconds left on the countdown (0 once it ran out).
    float Remaining() const { return remaining_; }
    bool CanClose() const;

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void Update() override;
    void OnDestroy() override;

    BannerStrip* banner = nullptr;

  private:
    void Close();
    void Refresh();

    GameContext* context_ = nullptr;
    AdsSettings settings_;
    engine::WeakRef<engine::GameObject> root_;
    engine::WeakRef<engine::Image> ring_;
    engine::WeakRef<engine::Text> countdown_, name_, title_, network_, hint_;
    engine::WeakRef<engine::GameObject> close_;
    engine::WeakRef<GIFPlay> gif_;
    float gifClock_ = 0.0f;
    AdKind kind_ = AdKind::Interstitial;
    bool presenting_ = false;
    float total_ = 0.0f;
    float remaining_ = 0.0f;
    float timeScaleBefore_ = 1.0f;
    std::function<void(bool)> closed_;
};

}  // namespace Zanth::Ads
