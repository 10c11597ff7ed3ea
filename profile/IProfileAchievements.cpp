#include "profile/IProfileAchievements.h"

#include "engine/core/Log.h"

namespace Zanth {
namespace {

class UnconnectedAchievements final : public IProfileAchievements {
  public:
    void Unlock(ProfileAchievement achievement) override {
        // Any value other than Collector is logged as "new look", so a further enumerator needs
        // its own text here.
        engine::Log::Debug("Games services not connected: achievement {} not reported",
                           achievement == ProfileAchievement::Collector ? "collector" : "new look");
    }
};

std::shared_ptr<IProfileAchievements>& AchievementsSlot() {
    static std::shared_ptr<IProfileAchievements> sink;
    return sink;
}

}  // namespace

IProfileAchievements& IProfileAchievements::Current() {
    static UnconnectedAchievements unconnected;
    auto& sink = AchievementsSlot();
    // The fallback is not stored in the slot, so a sink installed later takes effect on the next
    // call.
    return sink ? *sink : unconnected;
}

void IProfileAchievements::Set(std::shared_ptr<IProfileAchievements> sink) {
    AchievementsSlot() = std::move(sink);
}

}  // namespace Zanth
