#pragma once
// PickupFlashPool: the flash left where a pick-up was taken (a ring that grows and fades, sparks that
// fly out and fade), kept once it has played so the next taken pick-up shows it again instead of
// building a new object tree. A flash from the pool starts as a freshly built one does: ring small and
// opaque, sparks at the centre, its tweens started anew. After the settings' life time it goes back,
// parked inactive under one holder object; one destroyed meanwhile is simply forgotten.

#include "engine/core/Object.h"
#include "match/FoodSettings.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class PickupFlashPool : public std::enable_shared_from_this<PickupFlashPool> {
  public:
    explicit PickupFlashPool(PickupFlashSettings flash) : flash_(std::move(flash)) {}

    /// A flash at the scene's root, playing from its start.
    engine::GameObject& Take(engine::Scene& scene);
    /// Ends the play of `flash` (one of this pool's) and parks it for the next Take.
    void Give(engine::GameObject& flash);
    /// Parked flashes waiting for a Take.
    std::size_t IdleCount() const;

    /// The flash's objects, without tweens: the root with the ring, then the sparks, as children.
    static engine::GameObject& BuildTree(engine::Scene& scene, const PickupFlashSettings& flash);
    /// Puts a tree from BuildTree in its starting state and starts its tweens.
    static void Start(engine::GameObject& root, const PickupFlashSettings& flash);

  private:
    PickupFlashSettings flash_;
    std::vector<engine::WeakRef<engine::GameObject>> idle_;
    engine::WeakRef<engine::GameObject> holder_;
};
