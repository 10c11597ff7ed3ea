#pragma once
// Component: behaviour attached to a GameObject. The scene calls the lifecycle hooks in this order:
// Awake (when the object is first active), OnEnable (every activation), Start (once, before the first
// FixedUpdate/Update), FixedUpdate / Update / LateUpdate while active and enabled, OnDisable, OnDestroy.
// Components also own their scheduled calls (Invoke*) and routines (StartRoutine).

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

namespace detail {
std::uint32_t NextComponentTypeKey();
/// One key per component class, handed out on first use (0 is never used).
template <typename T>
std::uint32_t ComponentTypeKey() {
    static const std::uint32_t key = NextComponentTypeKey();
    return key;
}
/// Per target type T: what an object of each component class is as a T (unknown, not one, or the
/// offset of its T part). A class's layout is fixed, so one dynamic_cast per class answers for all
/// its objects; the lookups of components by type run every frame and this keeps them cheap.
/// Main thread only, like the rest of the scene.
template <typename T>
struct CastTable {
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotOne = std::numeric_limits<std::ptrdiff_t>::max();
    static inline std::vector<std::ptrdiff_t> entries;
};
}  // namespace detail

class Component;
/// dynamic_cast<T*>(component), answered from a per-class table after the first time.
template <typename T>
T* ComponentCast(Component* component);

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Destroy() was called on it (or its object); it goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics messages, delivered after the physics step that produced them.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // Application messages.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// Internal: a small number for the component's own class, set when it is added.
    std::uint32_t typeKey() const { return typeKey_; }

    // Scheduled calls by name, in game time; they fire even while the object is inactive and end
    // with the component. Scheduling a name again adds another pending call.
    // Names are looked up, not copied, and a call whose captures fit InlineFunction is kept without
    // an allocation.
    void Invoke(std::string_view name, float delay, InlineFunction<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float period, InlineFunction<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Routines: run until their first wait inside this call; stop when the object is deactivated or
    // destroyed. Starting on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    /// Called once, right after the component joined its object and scene (before Awake, whatever
    /// the object's active state): components that the engine keeps in lists join them here.
    virtual void Attached() {}
    /// False for a component made on its own, outside any object (a helper value in a test).
    bool attachedToObject() const { return gameObject_ != nullptr; }

  private:
    friend class GameObject;
    friend class Scene;

    // The scene's lists this component sits in: every component, then one per update phase.
    enum List : std::uint8_t { kAll, kFixed, kUpdate, kLate, kListCount };
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    GameObject* gameObject_ = nullptr;
    std::uint32_t slots_[kListCount] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    std::uint32_t startSlot_ = kNoSlot;  // place in the scene's list of components waiting for Start
    std::uint8_t phases_ = 0;            // bit per List: the phase hooks this class overrides
    std::uint32_t typeKey_ = 0;          // 0: unknown class (ComponentCast falls back to dynamic_cast)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyPending_ = false;
};

template <typename T>
T* ComponentCast(Component* component) {
    if (!component)
        return nullptr;
    const std::uint32_t key = component->typeKey();
    if (key == 0)
        return dynamic_cast<T*>(component);
    using Table = detail::CastTable<T>;
    auto& entries = Table::entries;
    if (key >= entries.size())
        entries.resize(key + 1, Table::kUnknown);
    std::ptrdiff_t& entry = entries[key];
    if (entry == Table::kUnknown) {
        T* cast = dynamic_cast<T*>(component);
        entry = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : Table::kNotOne;
        return cast;
    }
    if (entry == Table::kNotOne)
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + entry);
}

}  // namespace engine
