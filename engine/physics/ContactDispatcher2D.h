#pragma once
// ContactDispatcher2D: holds the contact begin/end events that Box2D reported and delivers them as
// messages once it is safe to run game code (after the step, or right after a collider or body left the
// world outside a step). Handlers may change the world freely: events they cause are queued and
// delivered in order by the same loop.
//
// Guarantees: an exit is delivered only for a pair whose enter was delivered, and with the same kind
// (trigger or collision). An enter is dropped when either collider has left the world, or either object
// is inactive or waiting to be destroyed, by the time it is delivered. Messages go to the enabled
// components of active objects that are not waiting to be destroyed: first the collider's object, then
// its rigidbody's object when that is another one; first side A, then side B.

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;
class Component;
class GameObject;

struct ContactEvent2D {
    bool begin = true;
    bool trigger = false;
    WeakRef<Collider2D> a;
    WeakRef<Collider2D> b;
    WeakRef<GameObject> bodyObjectA;  // object of A's rigidbody, empty for a static collider
    WeakRef<GameObject> bodyObjectB;
    glm::vec2 velocityA{0.0f};
    glm::vec2 velocityB{0.0f};
    int pointCount = 0;
    std::array<glm::vec2, 2> points{};
    std::array<float, 2> separations{};
    glm::vec2 normal{0.0f};  // from A towards B
};

class ContactDispatcher2D {
  public:
    void Record(const ContactEvent2D& event) { pending_.push_back(event); }
    /// Delivers every queued event, including those raised by the handlers. Re-entrant calls return at
    /// once; the outer loop picks their events up.
    void Deliver();
    bool HasPending() const { return head_ < pending_.size(); }
    /// Forgets queued events and touching pairs (the world is going away).
    void Clear();

  private:
    struct PairKey {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool operator==(const PairKey&) const = default;
    };
    struct Touching {
        PairKey key;
        bool trigger = false;  // entered as a trigger
    };
    static bool Less(const PairKey& a, const PairKey& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    }
    static PairKey KeyOf(const ContactEvent2D& event);
    std::vector<Touching>::iterator FindTouching(const PairKey& key);

    void Dispatch(const ContactEvent2D& event);
    void DeliverBegin(const ContactEvent2D& event);
    void DeliverEnd(const ContactEvent2D& event, bool trigger);
    void SendSide(const ContactEvent2D& event, bool sideA, bool begin, bool trigger);
    template <typename Fn>
    void SendToComponents(GameObject& object, Fn fn);

    // Everything below keeps its capacity between steps, so steady delivery allocates nothing.
    std::vector<ContactEvent2D> pending_;  // delivered from head_ on; emptied when all are
    std::size_t head_ = 0;
    std::vector<Touching> touching_;  // sorted by key
    std::vector<WeakRef<Component>> receivers_;
    Collision2D collision_;
    bool delivering_ = false;
};

}  // namespace engine
