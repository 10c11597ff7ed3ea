#pragma once
// DisableOnEnterWall: switches its object off when it enters a trigger tagged "wall_area" (an
// obstacle), so nothing to pick up lies inside an obstacle; a later refill puts it elsewhere.

#include "engine/core/Component.h"

class DisableOnEnterWall : public engine::Component {
  public:
    static constexpr const char* kWallAreaTag = "wall_area";

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
