#pragma once
// DontDestoryOnLoad: marks its object as one that outlives scene changes. The game plays in one
// scene, so the mark only records the intent; a scene loader would keep marked roots.

#include "engine/core/Component.h"

class DontDestoryOnLoad : public engine::Component {
  public:
    void Awake() override { persistent_ = true; }
    bool persistent() const { return persistent_; }

  private:
    bool persistent_ = false;
};
