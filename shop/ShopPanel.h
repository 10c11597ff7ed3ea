#pragma once
// ShopPanel: the grid shop of skins with a fixed price list (kept beside the card panels; nothing in
// the menu opens it). On its first showing it makes one card per price-list entry; each showing
// writes the coin total. A card buys its skin for coins, or puts an owned one in use. Only skins the
// tables describe are sold: an id without a skin row would put an undrawable skin in the profile.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class Text;
}  // namespace engine
class ItemCtrl;

struct ItemInfo {
    int Id = 0;
    int price = 0;
};

class ShopPanel : public engine::Component {
  public:
    ShopPanel();

    /// The grid shop, while one exists.
    static ShopPanel* Instance();

    engine::WeakRef<engine::Text> txtCoin;
    /// Card icons by position.
    std::vector<std::shared_ptr<engine::Sprite>> itemIco;
    engine::WeakRef<engine::GameObject> listParent;
    engine::Template ItemObj;
    std::vector<engine::WeakRef<ItemCtrl>> allItemObjs;
    std::vector<ItemInfo> allItemsInfo;

    /// Buys skin `id` for `price` coins (no tip when short); true when bought.
    bool Buy(int id, int price);
    /// Puts owned skin `id` in use; true on success.
    bool SetCurUseId(int id);
    void RefreshAll();
    /// Whether the tables describe skin `id`.
    static bool Sellable(int id);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void BuildGrid();
    void WriteCoins();
    bool built_ = false;
};
