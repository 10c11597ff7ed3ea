/*
 * Runs timed animations from one list that Update steps once per call. The starting methods fill a
 * Tween, Add gives it an id, and the returned TweenRef looks that id up again for each setter, so
 * options can be chained until the tween ends. Step handles delay, start value, easing, callbacks
 * and repetition. Ending or cancelling just sets a dead flag; the outermost Update later sweeps
 * dead tweens into the spare list, from which Make takes them.
 */
#include "engine/core/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// One running tween. The default values matter: a swept tween is reset to them, and the starting
// methods set just the fields they need.
struct TweenManager::Tween {
    int id = 0;
    WeakRef<GameObject> target;
    // Tells a tween started without a target, which keeps running, from one whose target is gone,
    // which must end; the weak reference is empty in both cases.
    bool hasTarget = false;
    glm::vec4 from{0.0f}, to{0.0f};
    InlineFunction<glm::vec4()> capture;  // reads the start value when the tween begins moving
    InlineFunction<void(glm::vec4)> apply;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool realTime = false;
    int loops = 1;
    bool pingPong = false;
    // Repetitions finished so far; under ping-pong an odd count means the current one runs
    // backwards.
    int played = 0;
    bool started = false;
    bool dead = false;
    InlineFunction<void(float)> onUpdate;
    InlineFunction<void(glm::vec4)> onUpdateVec;
    InlineFunction<void()> onComplete;
};

TweenManager::TweenManager() = default;

std::unique_ptr<TweenManager::Tween> TweenManager::Make() {
    if (spare_.empty())
        return std::make_unique<Tween>();
    std::unique_ptr<Tween> t = std::move(spare_.back());
    spare_.pop_back();
    return t;
}
// Defined here because destroying the tween lists needs the complete Tween type.
TweenManager::~TweenManager() = default;

// Looks the tween up by id instead of keeping a pointer, because a Tween object is reused after it
// ends and a kept pointer could then reach another tween.
TweenManager::Tween* TweenRef::Live() const {
    return manager_ ? manager_->Find(id_) : nullptr;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = Live())
        t->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = Live())
        t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool realTime) {
    if (auto* t = Live())
        t->realTime = realTime;
    return *this;
}
TweenRef& TweenRef::SetLoops(int count, bool pingPong) {
    if (auto* t = Live()) {
        // Zero would mean no run at all, so it counts as one; a negative count repeats forever.
        t->loops = count == 0 ? 1 : count;
        t->pingPong = pingPong;
    }
    return *this;
}
TweenRef& TweenRef::OnUpdate(InlineFunction<void(float)> update) {
    if (auto* t = Live())
        t->onUpdate = std::move(update);
    return *this;
}
TweenRef& TweenRef::OnUpdateVec(InlineFunction<void(glm::vec4)> update) {
    if (auto* t = Live())
        t->onUpdateVec = std::move(update);
    return *this;
}
TweenRef& TweenRef::OnComplete(InlineFunction<void()> complete) {
    if (auto* t = Live())
        t->onComplete = std::move(complete);
    return *this;
}

TweenRef TweenManager::Add(std::unique_ptr<Tween> tween) {
    // Ids start at 1 and are handed out in rising order, so the id 0 of a default TweenRef matches
    // no added tween.
    tween->id = nextId_++;
    const int id = tween->id;
    tweens_.push_back(std::move(tween));
    return TweenRef(this, id);
}

TweenRef TweenManager::Value(GameObject* target, float from, float to, float duration) {
    // A float travels in the x component, which is what the float update callback receives.
    return Value(target, glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), duration);
}

TweenRef TweenManager::Value(GameObject* target, glm::vec4 from, glm::vec4 to, float duration) {
    auto t = Make();
    t->target = target;
    t->hasTarget = target != nullptr;
    t->from = from;
    t->to = to;
    t->duration = duration;
    return Add(std::move(t));
}

TweenRef TweenManager::TransformTween(GameObject& target, glm::vec3 to, float duration,
                                      glm::vec3 (*get)(const Transform&),
                                      void (*set)(Transform&, glm::vec3)) {
    auto t = Make();
    t->target = &target;
    t->hasTarget = true;
    t->to = glm::vec4(to, 0);
    t->duration = duration;
    WeakRef<GameObject> weak = &target;
    // Both lambdas use the weak reference unchecked: Step ends the tween before calling them once
    // the target is gone.
    t->capture = [weak, get] { return glm::vec4(get(weak->transform()), 0); };
    t->apply = [weak, set](glm::vec4 v) { set(weak->transform(), glm::vec3(v)); };
    return Add(std::move(t));
}

TweenRef TweenManager::Move(GameObject& target, glm::vec3 to, float duration) {
    // The world position is set on each step, so the path and end point hold in world space even
    // if the parent moves meanwhile.
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.position(); },
        [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

TweenRef TweenManager::MoveLocal(GameObject& target, glm::vec3 to, float duration) {
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

TweenRef TweenManager::Scale(GameObject& target, glm::vec3 to, float duration) {
    return TransformTween(
        target, to, duration, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

TweenRef TweenManager::Alpha(GameObject& target, float to, float duration) {
    auto t = Make();
    t->target = &target;
    t->hasTarget = true;
    t->to = glm::vec4(to, 0, 0, 0);
    t->duration = duration;
    WeakRef<GameObject> weak = &target;
    t->capture = [weak] {
        // The fade starts from the first component's alpha, or 1 if there is none, and then gives
        // every component the same value.
        IAlphaTarget* first = weak->GetComponent<IAlphaTarget>();
        return glm::vec4(first ? first->GetAlpha() : 1.0f, 0, 0, 0);
    };
    t->apply = [weak](glm::vec4 v) {
        weak->ForEachComponent<IAlphaTarget>([&](IAlphaTarget& a) { a.SetAlpha(v.x); });
    };
    return Add(std::move(t));
}

TweenRef TweenManager::DelayedCall(GameObject* target, float delay, InlineFunction<void()> call) {
    auto t = Make();
    t->target = target;
    t->hasTarget = target != nullptr;
    t->delay = std::max(0.0f, delay);
    // The call is stored as the completion callback, so OnComplete on the returned handle replaces
    // it. With a duration of zero the tween completes in the step in which its delay runs out; if
    // the target is destroyed before that, the call is dropped.
    t->onComplete = std::move(call);
    return Add(std::move(t));
}

TweenManager::Tween* TweenManager::Find(int id) {
    for (auto& t : tweens_) {
        if (t->id == id && !t->dead)
            return t.get();
    }
    return nullptr;
}

const TweenManager::Tween* TweenManager::Find(int id) const {
    for (const auto& t : tweens_) {
        if (t->id == id && !t->dead)
            return t.get();
    }
    return nullptr;
}

void TweenManager::Cancel(int id) {
    if (Tween* t = Find(id))
        t->dead = true;
}

void TweenManager::CancelAll(const GameObject& target) {
    for (auto& t : tweens_) {
        if (t->hasTarget && t->target.Get() == &target)
            t->dead = true;
    }
}

void TweenManager::CancelEverything() {
    for (auto& t : tweens_)
        t->dead = true;
}

bool TweenManager::IsTweening(int id) const {
    return Find(id) != nullptr;
}

bool TweenManager::IsTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead && t->hasTarget && t->target.Get() == &target; });
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void TweenManager::Step(Tween& t) {
    if (t.hasTarget && !t.target) {
        t.dead = true;
        return;
    }
    float dt = t.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (t.delay > 0.0f) {
        t.delay -= dt;
        if (t.delay > 0.0f)
            return;
        // Time left over after the delay counts towards the motion: 0.25 s of delay and a 0.5 s
        // frame leave 0.25 s.
        dt = -t.delay;
        t.delay = 0.0f;
    }
    if (!t.started) {
        t.started = true;
        if (t.capture)
            t.from = t.capture();
    }
    t.elapsed += dt;
    // A duration of zero or less jumps straight to the end and avoids dividing by zero.
    const float linear = t.duration <= 0.0f ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
    const bool backwards = t.pingPong && t.played % 2 == 1;
    // A backwards run mirrors the input of the curve: a quarter of the way through, the curve is
    // read at 0.75.
    const float p = Evaluate(t.ease, backwards ? 1.0f - linear : linear);
    const glm::vec4 value = t.from + (t.to - t.from) * p;
    // Each callback may cancel this tween (or destroy its target): check before the next one.
    if (t.apply)
        t.apply(value);
    if (!t.dead && t.onUpdate)
        t.onUpdate(value.x);
    if (!t.dead && t.onUpdateVec)
        t.onUpdateVec(value);
    if (t.dead || linear < 1.0f)
        return;
    ++t.played;
    // With loops at 3, the first two finishes restart the tween and the third falls through to
    // completion.
    if (t.loops < 0 || t.played < t.loops) {
        t.elapsed = 0.0f;
        return;
    }
    // Marked dead before the callback, so code inside it already sees this tween as ended.
    t.dead = true;
    if (t.onComplete) {
        auto complete = std::move(t.onComplete);
        complete();
    }
}

void TweenManager::Update() {
    ++updating_;
    // The count is fixed up front, so tweens started by callbacks wait for the next Update.
    // Indexing is needed because such an addition may reallocate the vector; the Tween itself
    // stays put on the heap.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (!t.dead)
            Step(t);
    }
    // A callback may call Update again; only the outermost call sweeps, since an inner sweep would
    // shift entries under the outer loop.
    if (--updating_ == 0) {
        // Ended tweens are kept for reuse: starting one (a pick-up's fade, say) then allocates nothing.
        std::size_t kept = 0;
        for (auto& t : tweens_) {
            if (t->dead) {
                *t = Tween{};
                spare_.push_back(std::move(t));
            } else {
                // Survivors slide forward in order: A, dead B, C becomes A, C and an empty slot,
                // which the resize drops. Before the first gap an entry moves onto itself, which
                // unique_ptr tolerates.
                tweens_[kept++] = std::move(t);
            }
        }
        tweens_.resize(kept);
    }
}

}  // namespace engine
