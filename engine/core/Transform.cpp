/*
 * Composes world values from local ones on demand. A local setter stores a value that differs,
 * marks the whole subtree stale, runs the node's own hook and then notifies the owner. A later
 * read composes just the value asked for, pulling what it needs from the parent. World setters
 * convert into the parent's space and go through the local setters, so both kinds report changes
 * the same way.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// The early stop relies on an invariant: composing any value under a parent leaves at least one
// bit clear in that parent, so a node with every bit set has no fresh value below it.
void Transform::MarkStale() {
    if (stale_ == kAllStale)
        return;  // its subtree is stale already
    stale_ = kAllStale;
    for (std::size_t i = 0; i < owner_.childCount(); ++i)
        owner_.GetChild(i)->transform().MarkStale();
}

void Transform::Changed() {
    // Marking comes first so that a hook reading world values gets the new ones.
    MarkStale();
    RunOnChanged();
    owner_.NotifyTransformChanged();
}

void Transform::SetOnChanged(std::function<void()> call) {
    onChanged_ = std::move(call);
    if (onChanged_)
        owner_.MarkWatched();
}

// Setting the value a node already has changes nothing: its subtree keeps its kept world values and
// nobody is told (a character facing the same way every step would otherwise move its whole tree).
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_)
        return;
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized before the comparison because the stored value is normalized too: (2, 0, 0, 0)
    // counts as equal to a stored identity.
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_)
        return;
    localRotation_ = n;
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_)
        return;
    localScale_ = s;
    Changed();
}

// Each kept value is composed exactly as a walk up the chain would compose it, so keeping them
// changes no result.
const glm::mat4& Transform::WorldMatrix() const {
    if (stale_ & kMatrix) {
        // Scale applies first, then rotation, then translation: (1, 0, 0) scaled by 2, turned 90
        // degrees about z and moved by (5, 0, 0) lands at (5, 2, 0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->WorldMatrix() * local : local;
        stale_ &= static_cast<std::uint8_t>(~kMatrix);
    }
    return world_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

glm::vec3 Transform::position() const {
    if (stale_ & kPosition) {
        const Transform* p = parent();
        // The parent's matrix is enough, since a node's own rotation and scale do not move its
        // origin; kMatrix of this node may stay stale.
        worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
        stale_ &= static_cast<std::uint8_t>(~kPosition);
    }
    return worldPosition_;
}

glm::quat Transform::rotation() const {
    if (stale_ & kRotation) {
        const Transform* p = parent();
        worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
        stale_ &= static_cast<std::uint8_t>(~kRotation);
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (stale_ & kScale) {
        const Transform* p = parent();
        worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
        stale_ &= static_cast<std::uint8_t>(~kScale);
    }
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 30 degrees about z, a world turn of 90 stores 60.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    if (stale_ & kInverse) {
        inverse_ = glm::inverse(WorldMatrix());
        stale_ &= static_cast<std::uint8_t>(~kInverse);
    }
    return glm::vec3(inverse_ * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::RenderPosition() const {
    for (const Transform* t = this; t; t = t->parent()) {
        // Offsets are not summed: the search ends at the first nonzero one, and a zero offset lets
        // an ancestor's through.
        if (t->renderOffset_ != glm::vec2(0.0f))
            return position() + glm::vec3(t->renderOffset_, 0.0f);
    }
    return position();
}

}  // namespace engine
