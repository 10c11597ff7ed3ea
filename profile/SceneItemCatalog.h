#pragma once
// SceneItemCatalog: the skin and weapon ids of the "GameData" scene data (the "Type" of each row of
// "skinCfgs" and "weaponCfgs"), read on first use. Missing or unreadable data gives empty lists, so
// nothing is checked against them; it is tried again on the next use.

#include "profile/IItemCatalog.h"

#include <optional>
#include <vector>

namespace Zanth {

class SceneItemCatalog final : public IItemCatalog {
  public:
    static constexpr const char* kSceneDataName = "GameData";

    std::vector<int> SkinIds() override;
    std::vector<int> WeaponIds() override;

  private:
    void Read();
    std::optional<std::vector<int>> skins_;
    std::optional<std::vector<int>> weapons_;
};

}  // namespace Zanth
