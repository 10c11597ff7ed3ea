#include "engine/physics/ContactDispatcher2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {
namespace {

std::uint64_t KeyOfHandle(HandleId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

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

/// Calls `fn` on each enabled component of `object`, re-checking liveness between calls because
/// handlers may deactivate or destroy things.
void SendToComponents(GameObject& object, const std::function<void(Component&)>& fn) {
    if (!Receives(object))
        return;
    std::vector<WeakRef<Component>> components;
    for (Component* c : object.GetComponents<Component>())
        components.emplace_back(c);
    const WeakRef<GameObject> owner = &object;
    for (const WeakRef<Component>& ref : components) {
        Component* c = ref.Get();
        GameObject* o = owner.Get();
        if (!c || !o || !Receives(*o) || !c->isActiveAndEnabled())
            continue;
        fn(*c);
    }
}

Rigidbody2D* BodyOf(const WeakRef<GameObject>& bodyObject) {
    GameObject* o = bodyObject.Get();
    return o ? o->GetComponent<Rigidbody2D>() : nullptr;
}

}  // namespace

std::size_t ContactDispatcher2D::PairKeyHash::operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>{}(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
}

ContactDispatcher2D::PairKey ContactDispatcher2D::KeyOf(const ContactEvent2D& event) {
    const std::uint64_t ka = KeyOfHandle(event.a.Id());
    const std::uint64_t kb = KeyOfHandle(event.b.Id());
    return {std::min(ka, kb), std::max(ka, kb)};
}

void ContactDispatcher2D::Deliver() {
    if (delivering_)
        return;
    delivering_ = true;
    while (!pending_.empty()) {
        const ContactEvent2D event = std::move(pending_.front());
        pending_.pop_front();
        Dispatch(event);
    }
    delivering_ = false;
}

void ContactDispatcher2D::Clear() {
    pending_.clear();
    touching_.clear();
}

void ContactDispatcher2D::Dispatch(const ContactEvent2D& event) {
    if (event.begin) {
        DeliverBegin(event);
        return;
    }
    const auto it = touching_.find(KeyOf(event));
    if (it == touching_.end())
        return;  // its enter was never delivered
    const bool trigger = it->second;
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
    touching_[KeyOf(event)] = event.trigger;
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

    std::vector<WeakRef<GameObject>> targets{WeakRef<GameObject>(&self->gameObject())};
    if (selfBody && selfBody.Get() != &self->gameObject())
        targets.push_back(selfBody);

    const glm::vec2 selfVelocity = sideA ? event.velocityA : event.velocityB;
    const glm::vec2 otherVelocity = sideA ? event.velocityB : event.velocityA;
    const float normalSign = sideA ? -1.0f : 1.0f;  // the stored normal points from A to B

    for (const WeakRef<GameObject>& target : targets) {
        GameObject* object = target.Get();
        if (!object)
            continue;
        SendToComponents(*object, [&](Component& c) {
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
            Collision2D collision;
            collision.collider = other;
            collision.otherCollider = me;
            collision.rigidbody = BodyOf(otherBody);
            collision.otherRigidbody = BodyOf(selfBody);
            collision.gameObject = &other->gameObject();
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
