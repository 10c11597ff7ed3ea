#pragma once
// DailyBonusItem: a simple daily coin card (its day, its coins, a collect button while active). No
// panel shows these cards yet; collecting stores when and which day was taken and pays the coins.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class DailyBonusItem : public engine::Component {
  public:
    static constexpr std::string_view kLastPlayedTimeKey = "LastPlayedTime";
    static constexpr std::string_view kCurrentDayValueKey = "CurrentDayValue";

    int index = 0;
    int price = 0;
    bool active = false;
    engine::WeakRef<engine::Button> collectButton;
    engine::WeakRef<engine::Text> dayHeaderText;
    engine::WeakRef<engine::Text> coinText;
    engine::WeakRef<engine::Image> image;

    void Initialize();
    void ClickCollectButton();
};
