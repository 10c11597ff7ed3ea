/*
 * Sends profile reports to whichever sink the shared slot holds, falling back to one that writes
 * each report to the debug log. The choice is made afresh on every Current call, so reports made
 * before a sink is installed are logged and not replayed to it.
 */
#include "profile/IProfileAnalytics.h"

#include "engine/core/Log.h"

namespace Zanth {
namespace {

class UnconnectedAnalytics final : public IProfileAnalytics {
  public:
    void EarnVirtualCurrency(std::string_view currencyName, int amount) override {
        engine::Log::Debug("Analytics not connected: earned {} {}", amount, currencyName);
    }
    void SpendVirtualCurrency(std::string_view currencyName, int amount) override {
        engine::Log::Debug("Analytics not connected: spent {} {}", amount, currencyName);
    }
    void CustomSetEvent(std::string_view eventId, std::string_view key, std::string_view value) override {
        engine::Log::Debug("Analytics not connected: event {} {}={}", eventId, key, value);
    }
    void SetUserLevel(int level) override {
        engine::Log::Debug("Analytics not connected: user level {}", level);
    }
};

std::shared_ptr<IProfileAnalytics>& AnalyticsSlot() {
    static std::shared_ptr<IProfileAnalytics> sink;
    return sink;
}

}  // namespace

IProfileAnalytics& IProfileAnalytics::Current() {
    static UnconnectedAnalytics unconnected;
    auto& sink = AnalyticsSlot();
    // The result is a plain reference: the slot's share keeps an installed sink alive, and Set
    // drops that share.
    return sink ? *sink : unconnected;
}

void IProfileAnalytics::Set(std::shared_ptr<IProfileAnalytics> sink) {
    AnalyticsSlot() = std::move(sink);
}

}  // namespace Zanth
