#pragma once
// IProfileAchievements: the games-services achievements the profile unlocks. The platform-services
// subsystem installs its sink with Set and maps each achievement to its games-services id; until then
// (and after Set(nullptr)) unlocks only log at debug level. Unlocking an achievement twice is harmless.

#include <memory>

namespace Zanth {

enum class ProfileAchievement {
    Collector,  // more than 5 skins, or more than 5 weapons, owned
    NewLook,    // a skin or weapon with a non-zero id put in use
};

class IProfileAchievements {
  public:
    virtual ~IProfileAchievements() = default;
    virtual void Unlock(ProfileAchievement achievement) = 0;

    static IProfileAchievements& Current();
    static void Set(std::shared_ptr<IProfileAchievements> sink);
};

}  // namespace Zanth
