#pragma once
// IItemCatalog: the skin and weapon ids that exist, so a stored profile that owns anything else can be
// told apart from a sound one. The default source is SceneItemCatalog (the "GameData" scene data);
// tests install their own with Set. An empty list means the ids are not known and nothing is checked.

#include <memory>
#include <vector>

namespace Zanth {

class IItemCatalog {
  public:
    virtual ~IItemCatalog() = default;
    virtual std::vector<int> SkinIds() = 0;
    virtual std::vector<int> WeaponIds() = 0;

    static IItemCatalog& Current();
    /// nullptr restores the default SceneItemCatalog.
    static void Set(std::shared_ptr<IItemCatalog> catalog);
};

}  // namespace Zanth
