#pragma once
// UpdateManager: drives every character's per-frame step from one place, in roster order. It works
// on a snapshot of the roster taken by Initialize; characters added later are not in it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shell/ICharacterUpdate.h"

#include <vector>

class UpdateManager : public engine::Component {
  public:
    UpdateManager();
    ~UpdateManager() override;

    /// The first one constructed (and still alive).
    static UpdateManager* instance();

    /// Takes the snapshot of the roster and starts driving it.
    void Initialize(const std::vector<engine::Component*>& characters);
    bool isInit = false;

    void Update() override;

  private:
    std::vector<engine::WeakRef<engine::Component>> playerList;
    static engine::WeakRef<UpdateManager>& Slot();
};
