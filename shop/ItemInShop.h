#pragma once
// ItemInShop: a single item card (a skin, a weapon, a font or free coins) with its own buy button.
// Buying asks the profile first: an owned skin or weapon is only put in use, never paid again, and
// only items the tables describe are sold. A short wallet flashes the buy button in its error
// colour and disables it for 1.25 s. A skin card also steps the skin's colour through the match
// palette and stores it under the skin name followed by "Color".

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

enum class ItemType { Skin = 0, Font = 1, FreeCoin = 2, Knife = 3 };

struct SkinItemData {
    int skinId = 0;
    std::string skinName;
    int skinShowingIndex = 0;
    int skinPrice = 0;
    std::shared_ptr<engine::Sprite> skinSprite;
};

struct KnifeItemData {
    int KnifeId = 0;
    std::string knifeName;
    int knifeShowingIndex = 0;
    int knifePrice = 0;
    std::shared_ptr<engine::Sprite> knifeSprite;
};

struct FontItemData {
    std::string fontName;
    int fontShowingIndex = 0;
    int fontPrice = 0;
    std::string fontValue;  // the font's face name
};

class ItemInShop : public engine::Component {
  public:
    static constexpr float kErrorSeconds = 1.25f;
    static constexpr const char* kUsedFontKey = "UsedFont";

    ItemType itemType = ItemType::Skin;
    SkinItemData skinData;
    KnifeItemData knifeData;
    FontItemData fontData;

    engine::WeakRef<engine::Image> itemImage;
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::Text> priceText;
    engine::WeakRef<engine::GameObject> lockImage;
    engine::WeakRef<engine::Image> colorPreview;
    engine::WeakRef<engine::Button> buyButton;
    engine::WeakRef<engine::Image> buyButtonImage;
    engine::WeakRef<engine::Button> backgroundButton;
    engine::WeakRef<engine::GameObject> colorPanel;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color errorColor{0.9f, 0.25f, 0.2f, 1.0f};
    int colorIndex = 0;

    /// Shows the item (name, price, picture, lock while not owned); a skin card also reads its stored
    /// colour, choosing one of the palette at random when none is stored.
    void SetUp();
    /// Pays with coins (0); other payments and free-coin cards do nothing.
    void ClickBuyButton(int payment);
    void ClickItemButton();
    void ClickColorArrow(int value);
    bool IsOwned() const;
    bool isFlashing() const { return flashTween_ != 0; }

  private:
    void ShowItem();
    void Flash();
    void ShowColor(const engine::Color& color);
    int flashTween_ = 0;
};
