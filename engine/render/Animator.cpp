/*
 * Keeps a map from name to value for each kind of parameter and tells listeners when a stored
 * value really changes. The setters share Store, whose answer decides whether the event is raised;
 * the getters share Read, which adds no entry for an unknown name.
 */
#include "engine/render/Animator.h"

namespace engine {
namespace {
// An unset parameter reads as its default, so storing the default is no change.
template <typename Map, typename T>
bool Store(Map& map, const std::string& name, T value) {
    auto [it, added] = map.try_emplace(name, T{});
    if (it->second == value)
        return false;
    it->second = value;
    return true;
}
template <typename Map, typename T>
T Read(const Map& map, const std::string& name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
    // The map is updated before the event, so a listener that reads the parameter back gets the
    // new value.
    if (Store(bools_, name, value))
        onParameterChanged(name);
}

bool Animator::GetBool(const std::string& name) const {
    return Read(bools_, name, false);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Store(floats_, name, value))
        onParameterChanged(name);
}

float Animator::GetFloat(const std::string& name) const {
    return Read(floats_, name, 0.0f);
}

void Animator::SetTrigger(const std::string& name) {
    if (Store(triggers_, name, true))
        onParameterChanged(name);
}

void Animator::ResetTrigger(const std::string& name) {
    if (Store(triggers_, name, false))
        onParameterChanged(name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return Read(triggers_, name, false);
}

bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second)
        return false;
    // Consuming raises no event, but it lets the next SetTrigger count as a change and be
    // announced again.
    it->second = false;
    return true;
}

}  // namespace engine
