#pragma once
// GameDataPotint: the scene object's skin and weapon tables. Both lists are read from the scene data
// "GameData" (members "skinCfgs" and "weaponCfgs") when the component is created, and may be edited
// afterwards like any public field. The last one created is the class-wide Instance while it lives.
// A missing or malformed file leaves the lists empty (logged); ratings outside 1..5 are pulled back
// into range with a warning, as the editor would.

#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "match/SkinCfg.h"
#include "match/WeaponCfg.h"

#include <string_view>
#include <vector>

class GameDataPotint : public engine::Component {
  public:
    /// Scene data file the lists come from.
    static constexpr std::string_view kSceneDataName = "GameData";
    static constexpr int kMinRating = 1;
    static constexpr int kMaxRating = 5;

    GameDataPotint();

    /// The most recently created component that still lives; nullptr when there is none.
    static GameDataPotint* Instance();

    std::vector<SkinCfg> skinCfgs;
    std::vector<WeaponCfg> weaponCfgs;

    /// The first row of that type; nullptr when the list has none.
    const SkinCfg* FindSkinCfg(SKINTYPE type) const;
    const WeaponCfg* FindWeaponCfg(WEAPONTYPE type) const;

    /// Replaces both lists with those of a scene data tree. A member that is missing or does not fit
    /// leaves its list empty, with an error logged.
    void Load(const engine::Json& data);

  private:
    static engine::WeakRef<GameDataPotint>& Slot();
};
