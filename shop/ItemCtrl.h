#pragma once
// ItemCtrl: one card of the grid shop: its icon, price tag (shown while not owned) and the frame
// around the skin in use. A click puts an owned skin in use and buys any other.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shop/ShopPanel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ItemCtrl : public engine::Component {
  public:
    static constexpr const char* kNoPanelLog = "shopPanel intance is null !!!";

    engine::WeakRef<engine::Text> txtPrice;
    engine::WeakRef<engine::Image> imgIco;
    engine::WeakRef<engine::GameObject> selectEdge;
    engine::WeakRef<engine::GameObject> priceRoot;
    int id = 0;
    bool isHad = false;
    bool isCurUse = false;
    ItemInfo info;

    void Refresh();
    void OnClick();
};
