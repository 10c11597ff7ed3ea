#pragma once
// ShopCard: what a skin card and a weapon card share: the picture, the name, the rarity stars, the
// rated stats (a number and a slider each), the price tag and the "In use" / "Owned" marks. The
// card's last child is the dimming overlay the card list shows on every card but the front one.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

struct ShopStatRow {
    engine::WeakRef<engine::Text> text;
    engine::WeakRef<engine::Slider> slider;
};

class ShopCard : public engine::Component {
  public:
    engine::WeakRef<engine::Image> background;
    engine::WeakRef<engine::Image> image;
    engine::WeakRef<engine::Text> txtName;
    engine::WeakRef<engine::GameObject> starsParent;
    std::vector<ShopStatRow> stats;
    /// Card tints by rarity 1..5 (a rarity past the list takes the last one).
    std::vector<engine::Color> rarityColors;
    engine::WeakRef<engine::GameObject> usedMark;
    engine::WeakRef<engine::GameObject> ownedMark;
    engine::WeakRef<engine::GameObject> priceRoot;
    engine::WeakRef<engine::Text> priceText;
    engine::WeakRef<engine::Image> priceIcon;

    /// Shows the first `rarity` stars, hides the rest and tints the card for the rarity.
    void ShowRarity(int rarity);
    /// Writes stat `row` as a number and sets its slider to the same value.
    void ShowStat(std::size_t row, int value);
    /// The marks and the price tag for the item's state; `shortOfMoney` turns the price red.
    void ShowState(bool inUse, bool owned, int price, bool diamonds, bool shortOfMoney,
                   const engine::Color& priceColor, const engine::Color& shortColor);
    /// How many stars are shown (for checks and the look of the card).
    int StarsShown() const;

    /// Reads the card's row and shows it.
    virtual void Display() {}
    /// Display once; the shop may need the row before the card's own start.
    void EnsureDisplayed() {
        if (!displayed_) {
            displayed_ = true;
            Display();
        }
    }
    void Start() override { EnsureDisplayed(); }

  private:
    bool displayed_ = false;
};
