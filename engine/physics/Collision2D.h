#pragma once
// Collision2D: what a solid contact message tells its receiver. Names follow the usual convention:
// `collider` is the incoming (other) collider, `otherCollider` the receiver's own. The pointers are valid
// for the duration of the call only; keep WeakRefs to hold on to them.

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0.0f};    // world position of the contact
    glm::vec2 normal{0.0f};   // unit normal pointing from the incoming collider towards the receiver
    float separation = 0.0f;  // negative when the shapes overlap
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the incoming collider
    Collider2D* otherCollider = nullptr;    // the receiver's collider that was touched
    Rigidbody2D* rigidbody = nullptr;       // body of the incoming collider (nullptr: a static collider)
    Rigidbody2D* otherRigidbody = nullptr;  // body of the receiver's collider
    GameObject* gameObject = nullptr;       // object of the incoming collider
    glm::vec2 relativeVelocity{0.0f};       // incoming body's velocity minus the receiver's, when it began
    std::vector<ContactPoint2D> contacts;   // world contact points when the contact began; empty on exit

    std::size_t contactCount() const { return contacts.size(); }
    /// `index` below contactCount().
    const ContactPoint2D& GetContact(std::size_t index) const { return contacts[index]; }
};

}  // namespace engine
