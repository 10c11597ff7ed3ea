#pragma once
// Food: a food pellet of the arena. Every time it becomes active it draws its type (low types are the
// most common), takes that type's image and score, grows with its score and can be eaten again.
// Characters find it by the tag "Food" and eat it; a refill of the food field brings it back.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Food : public engine::Component {
  public:
    /// One image per food type, in the order of the food field's scores.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    /// The pellet's current value.
    int score = 0;
    /// The pellet's current type (index into the scores and images).
    int type = 0;
    /// Taken by an eater (it is being swallowed).
    bool isHadBeAte = false;
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    engine::WeakRef<engine::Collider2D> m_collider;

    /// A type for `typeCount` types: the distance of two uniform draws, so type k > 0 comes up with
    /// probability 2 (n - k) / n^2 and type 0 with 1 / n.
    static int DrawType(int typeCount);

    void Awake() override;
    void OnEnable() override;
};
