#pragma once
// WeaponHolder: what a thrown weapon and an explosion need of a character, its owner or the one it
// touches, without knowing the match. The character implements it; the weapons hold it weakly.

#include "common/AdditionalEffect.h"
#include "common/SkillTypes.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

struct GameContext;

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

class WeaponHolder;

/// One weapon touching a character: who threw it, how hard, what it carries and where it was.
struct WeaponTouch {
    WeaponHolder* owner = nullptr;
    int atk = 1;
    AdditionalEffect effect = AdditionalEffect::None;
    glm::vec3 position{0.0f};
};

class WeaponHolder : public engine::Component {
  public:
    /// Where the holder's weapons rest between throws (null while it has no body).
    virtual engine::GameObject* WeaponHand() const = 0;
    /// The arena's container of weapons in flight, at the origin without rotation or scale.
    virtual engine::GameObject* WeaponsContainer() const = 0;
    /// The collider its own weapons and explosions must not touch.
    virtual engine::Collider2D* BodyCollider() const = 0;
    virtual bool HoldsPassive(PasstiveSkillType skill) const = 0;
    virtual bool IsHuman() const = 0;
    /// The run's context (events, services, audio).
    virtual GameContext& Context() const = 0;

    /// The last weapon of the holder's throw has ended: re-arm the ring and allow the next throw.
    virtual void OnThrowEnded() = 0;
    /// One of someone's weapons touched this holder.
    virtual void OnWeaponTouch(const WeaponTouch& touch) = 0;
    /// An explosion caused by `owner` hurt this holder.
    virtual void OnExplosionHit(WeaponHolder& owner, int atk) = 0;
    /// An area freeze starts (true) or lifts (false).
    virtual void SetAreaFrozen(bool frozen) = 0;
};
