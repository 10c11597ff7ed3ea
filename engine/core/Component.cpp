/*
 * Gives components their access to the scene: calls go through the owning object to the scene's
 * invoke and routine schedulers, with the component passed along as owner. These methods therefore
 * need a component that is attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace detail {
std::uint32_t NextComponentTypeKey() {
    static std::uint32_t next = 1;
    return next++;
}
}  // namespace detail

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // A component that was disabled until now may still be owed its Start, so it joins the waiting
    // list before OnEnable runs.
    if (enabled && !started_ && gameObject_->activeInHierarchy())
        scene().AwaitStart(*this);
    if (!gameObject_->activeInHierarchy() || !awoken_)
        return;
    if (enabled && !enabledCalled_) {
        // The flag changes before the hook runs, so a hook that calls SetEnabled again sees the
        // current state and the OnEnable and OnDisable calls stay paired.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::string_view name, float delay, InlineFunction<void()> call) {
    // The negative period sets a single call apart from a repeating one.
    scene().invokes().Schedule(*this, name, delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float period,
                                InlineFunction<void()> call) {
    // Clamping to 0 keeps a negative period from being taken for the -1 that Invoke passes.
    scene().invokes().Schedule(*this, name, delay, std::max(0.0f, period), std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    scene().invokes().Cancel(*this, name);
}
void Component::CancelInvoke() {
    scene().invokes().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return scene().invokes().IsPending(*this, name);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("cannot start a routine on inactive object \"{}\"", gameObject_->name());
        return {};
    }
    return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    scene().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    scene().routines().StopAll(*this);
}

}  // namespace engine
