#pragma once
// Tweens: value, move, scale and alpha animations with ease curves, delays, loops, update and
// completion callbacks. Each tween has an integer id; cancelling by id or by target object stops it
// and calls nothing more. Tweens run whatever their target's active state; a tween bound to an object
// ends silently when the object is destroyed. Real-time tweens ignore the time scale.

#include "engine/core/Ease.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class TweenManager;

/// Implemented by anything whose alpha a tween can drive (sprites, images, canvas groups).
class IAlphaTarget {
  public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class TweenRef;

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// A float from `from` to `to`; the update callback receives the value.
    TweenRef Value(GameObject* target, float from, float to, float duration);
    /// A vector value (colours, positions); the vector update callback receives it.
    TweenRef Value(GameObject* target, glm::vec4 from, glm::vec4 to, float duration);
    TweenRef Move(GameObject& target, glm::vec3 to, float duration);
    TweenRef MoveLocal(GameObject& target, glm::vec3 to, float duration);
    TweenRef Scale(GameObject& target, glm::vec3 to, float duration);
    /// Fades every IAlphaTarget component of the object.
    TweenRef Alpha(GameObject& target, float to, float duration);
    /// Calls `call` after `delay` seconds.
    TweenRef DelayedCall(GameObject* target, float delay, InlineFunction<void()> call);

    void Cancel(int id);
    void CancelAll(const GameObject& target);
    void CancelEverything();
    bool IsTweening(int id) const;
    bool IsTweening(const GameObject& target) const;
    std::size_t Count() const;

    /// Advances every tween by this frame's delta (scaled or real).
    void Update();

  private:
    friend class TweenRef;
    struct Tween;
    Tween* Find(int id);
    const Tween* Find(int id) const;
    TweenRef Add(std::unique_ptr<Tween> tween);
    std::unique_ptr<Tween> Make();
    TweenRef TransformTween(GameObject& target, glm::vec3 to, float duration,
                            glm::vec3 (*get)(const Transform&), void (*set)(Transform&, glm::vec3));
    void Step(Tween& t);

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> spare_;  // ended tweens, cleared, for reuse
    int nextId_ = 1;
    int updating_ = 0;
};

/// A fluent handle to one tween; every setter is a no-op once the tween has ended.
class TweenRef {
  public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, int id) : manager_(manager), id_(id) {}

    int id() const { return id_; }
    TweenRef& SetEase(Ease ease);
    TweenRef& SetDelay(float seconds);
    /// Ignore the time scale.
    TweenRef& SetIgnoreTimeScale(bool realTime = true);
    /// `count` repetitions (-1: forever); ping-pong plays every other repetition backwards.
    TweenRef& SetLoops(int count, bool pingPong = false);
    TweenRef& OnUpdate(InlineFunction<void(float)> update);
    TweenRef& OnUpdateVec(InlineFunction<void(glm::vec4)> update);
    TweenRef& OnComplete(InlineFunction<void()> complete);

  private:
    TweenManager::Tween* Live() const;
    TweenManager* manager_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
