#pragma once
// IProfileAnalytics: what the profile reports to analytics: currency earned and spent, the equip
// events and the rank level. The analytics subsystem installs its sink with Set; until then (and after
// Set(nullptr)) reports go to a sink that only logs them at debug level.

#include <memory>
#include <string_view>

namespace Zanth {

class IProfileAnalytics {
  public:
    virtual ~IProfileAnalytics() = default;

    /// Currency names: "Coin" for coins, "Tick" for diamonds.
    virtual void EarnVirtualCurrency(std::string_view currencyName, int amount) = 0;
    virtual void SpendVirtualCurrency(std::string_view currencyName, int amount) = 0;
    /// A custom attribute event with one attribute ("skin_use" / "skinId", "weapon" / "weaponId").
    virtual void CustomSetEvent(std::string_view eventId, std::string_view key, std::string_view value) = 0;
    /// The player's level as the analytics user level (the rank level after a rank change).
    virtual void SetUserLevel(int level) = 0;

    static IProfileAnalytics& Current();
    static void Set(std::shared_ptr<IProfileAnalytics> sink);
};

}  // namespace Zanth
