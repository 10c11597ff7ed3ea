#pragma once
// Scene: owns the object tree and the per-scene services (scheduled calls, routines, tweens) and runs
// the component phases for the frame loop. Destroys requested during a frame take effect at its end.

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

namespace detail {
std::size_t NextComponentListId();
template <typename T>
std::size_t ComponentListId() {
    static const std::size_t id = NextComponentListId();
    return id;
}
}  // namespace detail
/// A template: a builder that makes a fresh object tree in a scene and returns its root.
using Template = std::function<GameObject&(Scene&)>;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene most recently constructed and still alive.
    static Scene* Current();

    /// A new active object under `parent` (nullptr: at the root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Runs a template builder: it creates a fresh object tree and returns its root.
    GameObject& Instantiate(const Template& builder, GameObject* parent = nullptr);

    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// A root object by name, or a path "root/child/grandchild".
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    /// Every live component of type T on active objects, in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : lists_[Component::kAll]) {
            if (!c || c->destroyPending_)
                continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy())
                continue;
            if (auto* t = ComponentCast<T>(c))
                out.push_back(t);
        }
        return out;
    }

    /// The scene's kept list of components of kind T (see ComponentList); made on first use.
    template <typename T>
    ComponentList<T>& Kept() {
        const std::size_t id = detail::ComponentListId<T>();
        if (id >= kept_.size())
            kept_.resize(id + 1);
        if (!kept_[id])
            kept_[id] = std::make_unique<ComponentList<T>>();
        return static_cast<ComponentList<T>&>(*kept_[id]);
    }
    /// Not waiting to be destroyed, and on an object active in the hierarchy (enabled or not).
    static bool IsLive(const Component& c) { return !c.destroyPending_ && c.gameObject_->activeInHierarchy_; }

    InvokeScheduler& invokes() { return invokes_; }
    RoutineRunner& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }

    // Phases, called by the frame loop in its order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();

    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();

    /// Destroys every object now (OnDisable, then OnDestroy), as when the scene unloads.
    void Clear();

  private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    /// Puts a component that has not started on the list RunStarts walks (once).
    void AwaitStart(Component& component);
    static bool Runs(const Component& c) { return c.enabled_ && c.gameObject_->activeInHierarchy_; }
    template <typename Fn>
    void ForEachLive(Component::List which, Fn fn);
    void SweepLists();
    void DestroyNow(GameObject& object);
    void RunDestroyCallbacks(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Creation order; null slots are swept after the frame. kAll holds every component, the others
    // those whose class overrides that phase's hook.
    std::array<std::vector<Component*>, Component::kListCount> lists_;
    std::vector<Component*> awaitingStart_;  // creation order among those waiting; nulls are gone
    std::vector<std::unique_ptr<ComponentListBase>> kept_;
    bool listHoles_ = false;
    std::vector<WeakRef<GameObject>> pendingObjects_;
    std::vector<WeakRef<Component>> pendingComponents_;
    InvokeScheduler invokes_;
    RoutineRunner routines_;
    TweenManager tweens_;
    bool clearing_ = false;
};

}  // namespace engine
