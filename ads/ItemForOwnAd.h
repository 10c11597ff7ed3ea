#pragma once
// ItemForOwnAd: one row of the game-list style: the game's icon, name and line. A row stays hidden
// until its icon has arrived; a game without an icon, or whose icon fails, is never shown.

#include "ads/OwnAdCfg.h"
#include "engine/core/Component.h"

#include <functional>
#include <optional>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Zanth::OwnAd {

class ItemForOwnAd : public engine::Component {
  public:
    engine::Text* txtName = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Image* imgIco = nullptr;
    engine::Button* btnClick = nullptr;
    std::optional<OwnAdCfg> m_cfg;
    /// Called once a row has become visible (the list heading shows then).
    std::function<void()> onShown;

    void Init(const OwnAdCfg& cfg) { m_cfg = cfg; }
    void ShowAd();

    void Awake() override;
    void Start() override;
};

}  // namespace Zanth::OwnAd
