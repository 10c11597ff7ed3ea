#pragma once
// ShowDuringMatch: keeps its target object active exactly while the match controller is in the Game
// state, checked every frame. It sits on an object that stays active (the target may be a child), so
// panels that belong to a match (the minimap) appear when one starts and go away in the menu; their
// components get OnEnable and OnDisable at those moments.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ShowDuringMatch : public engine::Component {
  public:
    engine::WeakRef<engine::GameObject> target;

    void Update() override;
};
