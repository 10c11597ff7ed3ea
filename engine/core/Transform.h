#pragma once
// Transform: an object's local position, rotation (quaternion) and scale; world values are composed
// through the parent chain on demand and kept until this node or an ancestor changes (a change marks
// the subtree stale, stopping where it already is). Listeners (the physics body) hear about moves.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    /// World scale, ignoring rotation-induced skew (uniform-ish scales are what 2D needs).
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    /// Euler angles in degrees (x, y, z), the usual authoring form.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    /// Where this node is drawn: its position plus the draw offset of the nearest node up the chain
    /// that has one (a physics body drawn between its last two steps). Game logic never reads it.
    glm::vec3 RenderPosition() const;
    /// A world offset for drawing this node and its subtree; it moves nothing else.
    void SetRenderOffset(glm::vec2 offset) { renderOffset_ = offset; }
    glm::vec2 renderOffset() const { return renderOffset_; }

    /// Called after any explicit change of this transform, and after a change of an ancestor's (the
    /// physics layer uses it to move the body). Empty: no call.
    void SetOnChanged(std::function<void()> call);
    bool hasOnChanged() const { return static_cast<bool>(onChanged_); }
    /// Internal: world values of this node and its subtree must be composed again (it moved under a
    /// new parent).
    void MarkStale();
    /// Internal: runs the hook, if any.
    void RunOnChanged() const {
        if (onChanged_)
            onChanged_();
    }

  private:
    void Changed();

    std::function<void()> onChanged_;

    // Kept world values, each composed on first use after a change. A stale node's subtree is stale.
    enum Stale : std::uint8_t {
        kMatrix = 1,
        kInverse = 2,
        kPosition = 4,
        kRotation = 8,
        kScale = 16,
        kAllStale = 31
    };
    const glm::mat4& WorldMatrix() const;
    mutable std::uint8_t stale_ = kAllStale;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    glm::vec2 renderOffset_{0.0f};
};

}  // namespace engine
