#pragma once
// shopWeaponCtrl: one weapon card. It sells `weaponType` as described by the first weapon row of that
// type: the weapon's icon, its name, the throw distance, flight speed and range ratings and the
// rarity stars. A card whose type has no row shows nothing for sale.

#include "common/GameTypes.h"
#include "match/WeaponCfg.h"
#include "shop/ShopCard.h"

#include <optional>
#include <string>
#include <vector>

class shopWeaponCtrl : public ShopCard {
  public:
    enum Stat : std::size_t { kDistance = 0, kSpeed = 1, kRange = 2 };

    explicit shopWeaponCtrl(WEAPONTYPE type = WEAPONTYPE::Shit) : weaponType(type) {}

    WEAPONTYPE weaponType;
    std::optional<WeaponCfg> cfg;
    /// The weapon's display name (a translation key).
    std::string displayName;

    void Display() override;
};
