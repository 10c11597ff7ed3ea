#pragma once
// StarCtrl: one star button of the rating prompt. Index 0 of its two pictures is the unlit star, 1 the
// lit one; a press chooses this star (and every star to its left) on the prompt.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace Zanth {

class RatePanel;

class StarCtrl : public engine::Component {
  public:
    std::array<std::shared_ptr<engine::Sprite>, 2> imgSprits;
    engine::WeakRef<engine::Image> image;
    engine::WeakRef<engine::Button> button;
    engine::WeakRef<RatePanel> panel;
    int idx = 0;

    void SetLit(bool lit);
    bool IsLit() const { return lit_; }
    void Awake() override;

  private:
    bool lit_ = false;
};

}  // namespace Zanth
