/*
 * Turns queued contact events into enter and exit messages on components. Deliver takes the events
 * in order and gives them to Dispatch, which uses the sorted touching_ list to match ends with
 * begins. Both paths go through SendSide, once for A and once for B, and on to SendToComponents.
 * Handlers may change the world between two calls, so objects are held by weak reference and
 * resolved again before use. The receiver list and the collision object are shared members, which
 * works because one event is delivered at a time.
 */
#include "engine/physics/ContactDispatcher2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Index in the upper 32 bits, generation in the lower: index 3 with generation 2 gives
// 0x0000000300000002. Keys with the same index but different generations stay distinct.
std::uint64_t KeyOfHandle(HandleId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

// The walk includes the parents, so a child stops receiving messages as soon as an ancestor is
// waiting to be destroyed.
bool DestroyPendingInChain(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->destroyPending())
            return true;
    }
    return false;
}

bool Receives(const GameObject& object) {
    return object.activeInHierarchy() && !DestroyPendingInChain(object);
}

Rigidbody2D* BodyOf(const WeakRef<GameObject>& bodyObject) {
    GameObject* o = bodyObject.Get();
    return o ? o->GetComponent<Rigidbody2D>() : nullptr;
}

}  // namespace

/// Calls `fn` on each enabled component of `object`, re-checking liveness between calls because
/// handlers may deactivate or destroy things. Delivery never nests (Deliver returns at once when
/// re-entered), so one receiver list serves every call.
template <typename Fn>
void ContactDispatcher2D::SendToComponents(GameObject& object, Fn fn) {
    if (!Receives(object))
        return;
    receivers_.clear();
    for (const auto& c : object.components()) {
        if (!c->destroyPending())
            receivers_.emplace_back(c.get());
    }
    // The reference `object` may dangle once a handler has run, so the loop asks this weak
    // reference instead. The list above is a snapshot for the same reason: a handler may add or
    // remove components.
    const WeakRef<GameObject> owner = &object;
    for (const WeakRef<Component>& ref : receivers_) {
        Component* c = ref.Get();
        GameObject* o = owner.Get();
        if (!c || !o || !Receives(*o) || !c->isActiveAndEnabled())
            continue;
        fn(*c);
    }
}

std::vector<ContactDispatcher2D::Touching>::iterator ContactDispatcher2D::FindTouching(const PairKey& key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const Touching& t, const PairKey& k) { return Less(t.key, k); });
    // lower_bound gives the first entry not less than the key, which may belong to another pair,
    // hence the equality test.
    return it != touching_.end() && it->key == key ? it : touching_.end();
}

// Ordering the two ids makes the key independent of which collider is A: ids 9 and 4 give {4, 9}
// either way round.
ContactDispatcher2D::PairKey ContactDispatcher2D::KeyOf(const ContactEvent2D& event) {
    const std::uint64_t ka = KeyOfHandle(event.a.Id());
    const std::uint64_t kb = KeyOfHandle(event.b.Id());
    return {std::min(ka, kb), std::max(ka, kb)};
}

void ContactDispatcher2D::Deliver() {
    if (delivering_)
        return;
    delivering_ = true;
    // The size is read again on each pass, so events recorded by handlers are reached too. A
    // handler that calls Clear leaves both head_ and the size at 0, which ends the loop.
    while (head_ < pending_.size()) {
        // A copy: handlers may record more events, which can move the queue's storage.
        const ContactEvent2D event = pending_[head_++];
        Dispatch(event);
    }
    pending_.clear();
    head_ = 0;
    delivering_ = false;
}

void ContactDispatcher2D::Clear() {
    pending_.clear();
    head_ = 0;
    touching_.clear();
}

void ContactDispatcher2D::Dispatch(const ContactEvent2D& event) {
    if (event.begin) {
        DeliverBegin(event);
        return;
    }
    const auto it = FindTouching(KeyOf(event));
    if (it == touching_.end())
        return;  // its enter was never delivered
    // The kind comes from the enter, not from this event, so the exit matches it even if a sensor
    // flag changed in between. It is copied and the entry erased before handlers run, because one
    // may call Clear and invalidate the iterator.
    const bool trigger = it->trigger;
    touching_.erase(it);
    DeliverEnd(event, trigger);
}

void ContactDispatcher2D::DeliverBegin(const ContactEvent2D& event) {
    Collider2D* a = event.a.Get();
    Collider2D* b = event.b.Get();
    if (!a || !b || !a->inWorld() || !b->inWorld())
        return;
    if (!Receives(a->gameObject()) || !Receives(b->gameObject()))
        return;
    const PairKey key = KeyOf(event);
    // Registered before any message goes out. A begin for a pair already listed keeps the single
    // entry and takes the newer kind; a new key goes in at its sorted place, which FindTouching
    // relies on.
    if (auto it = FindTouching(key); it != touching_.end()) {
        it->trigger = event.trigger;
    } else {
        touching_.insert(std::upper_bound(touching_.begin(), touching_.end(), key,
                                          [](const PairKey& k, const Touching& t) { return Less(k, t.key); }),
                         Touching{key, event.trigger});
    }
    SendSide(event, true, true, event.trigger);
    SendSide(event, false, true, event.trigger);
}

void ContactDispatcher2D::DeliverEnd(const ContactEvent2D& event, bool trigger) {
    SendSide(event, true, false, trigger);
    SendSide(event, false, false, trigger);
}

void ContactDispatcher2D::SendSide(const ContactEvent2D& event, bool sideA, bool begin, bool trigger) {
    const WeakRef<Collider2D>& selfRef = sideA ? event.a : event.b;
    const WeakRef<Collider2D>& otherRef = sideA ? event.b : event.a;
    const WeakRef<GameObject>& selfBody = sideA ? event.bodyObjectA : event.bodyObjectB;
    const WeakRef<GameObject>& otherBody = sideA ? event.bodyObjectB : event.bodyObjectA;
    Collider2D* self = selfRef.Get();
    if (!self)
        return;

    // The second target is left empty when the body sits on the collider's own object; otherwise
    // its components would get the message twice.
    const std::array<WeakRef<GameObject>, 2> targets{
        WeakRef<GameObject>(&self->gameObject()),
        selfBody && selfBody.Get() != &self->gameObject() ? selfBody : WeakRef<GameObject>()};

    const glm::vec2 selfVelocity = sideA ? event.velocityA : event.velocityB;
    const glm::vec2 otherVelocity = sideA ? event.velocityB : event.velocityA;
    // With a stored normal of (1, 0), A receives (-1, 0) and B receives (1, 0): from the incoming
    // collider towards the receiver in both cases.
    const float normalSign = sideA ? -1.0f : 1.0f;  // the stored normal points from A to B

    for (const WeakRef<GameObject>& target : targets) {
        GameObject* object = target.Get();
        if (!object)
            continue;  // gone, or no second target
        SendToComponents(*object, [&](Component& c) {
            // Resolved for each component: once a handler has destroyed either collider, the
            // remaining messages of this event are dropped, exits included.
            Collider2D* me = selfRef.Get();
            Collider2D* other = otherRef.Get();
            if (!me || !other)
                return;
            if (trigger) {
                if (begin) {
                    c.OnTriggerEnter2D(*other);
                } else {
                    c.OnTriggerExit2D(*other);
                }
                return;
            }
            Collision2D& collision = collision_;
            collision.contacts.clear();
            collision.collider = other;
            collision.otherCollider = me;
            collision.rigidbody = BodyOf(otherBody);
            collision.otherRigidbody = BodyOf(selfBody);
            collision.gameObject = &other->gameObject();
            // With A moving at (3, 0) and B at (1, 0), A is told (-2, 0) and B (2, 0).
            collision.relativeVelocity = otherVelocity - selfVelocity;
            if (begin) {
                for (int i = 0; i < event.pointCount; ++i) {
                    collision.contacts.push_back(
                        {event.points[i], event.normal * normalSign, event.separations[i]});
                }
                c.OnCollisionEnter2D(collision);
            } else {
                c.OnCollisionExit2D(collision);
            }
        });
    }
}

}  // namespace engine
