#pragma once
// ShopSkinCtrl: one skin card. It sells `skinType` as described by the first skin row of that type:
// the body drawn in the colour the player chose for it, the name, the speed and life ratings and the
// rarity stars. A card whose type has no row shows nothing for sale.

#include "common/GameTypes.h"
#include "match/SkinCfg.h"
#include "shop/ShopCard.h"

#include <optional>

class ShopSkinCtrl : public ShopCard {
  public:
    enum Stat : std::size_t { kSpeed = 0, kLife = 1 };

    explicit ShopSkinCtrl(SKINTYPE type = SKINTYPE::None) : skinType(type) {}

    SKINTYPE skinType;
    std::optional<SkinCfg> cfg;

    /// Reads the row and shows it (done at start; again whenever the tables may have changed).
    void Display() override;
    /// Tints the body with the skin's colour.
    void ShowColor();
};
