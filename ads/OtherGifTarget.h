#pragma once
// OtherGifTarget: a second, optional display spot a scene may carry for the banner: its texts follow
// the banner's game and its button opens that game's store page through the widget.

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Zanth::OwnAd {

class OtherGifTarget : public engine::Component {
  public:
    engine::Text* txtTitle = nullptr;
    engine::Text* txtGameName = nullptr;
    /// Where the banner draws when the widget plays it here.
    engine::Image* gifImage = nullptr;

    void SetGifContent(const std::string& title, const std::string& name);
    /// Fully shown (true) or fully transparent (false).
    void AdState(bool state);
    /// Bound to the spot's button.
    void PlayNow();

    void OnEnable() override;
};

}  // namespace Zanth::OwnAd
