#pragma once
// GameObject: a node of the scene tree with a name, tag, layer (0-31), active flag, transform and
// components. Deactivating an object deactivates its hierarchy. Destroy() takes effect at the end of
// the frame. Objects are created through Scene::CreateObject (or a template builder).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

namespace detail {
// True unless `&T::Hook` names Component's own do-nothing hook: an override in T or any class between
// (or a hook out of reach, which only an override can be) keeps the component in that phase's list.
template <typename T>
constexpr bool OverridesFixedUpdate() {
    return !requires {
        requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    };
}
template <typename T>
constexpr bool OverridesUpdate() {
    return !requires {
        requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    };
}
template <typename T>
constexpr bool OverridesLateUpdate() {
    return !requires {
        requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    };
}

template <typename T>
constexpr std::uint8_t PhasesOf() {
    return static_cast<std::uint8_t>((OverridesFixedUpdate<T>() ? 1u << 1 : 0u) |
                                     (OverridesUpdate<T>() ? 1u << 2 : 0u) |
                                     (OverridesLateUpdate<T>() ? 1u << 3 : 0u));
}
}  // namespace detail

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: to the scene root). Keeps the world position when
    /// `worldPositionStays`, else keeps the local values.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const { return children_[index].get(); }
    std::vector<GameObject*> children() const;
    /// Finds a descendant by a slash-separated name path ("a/b").
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->typeKey_ = detail::ComponentTypeKey<T>();
        Attach(std::move(component), detail::PhasesOf<T>());
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyPending_)
                continue;
            if (auto* t = ComponentCast<T>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyPending_)
                continue;
            if (auto* t = ComponentCast<T>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    /// Calls `fn(T&)` for each component of type T, as GetComponents lists them, without making a
    /// list (for per-frame code). `fn` must not add or remove components of this object.
    template <typename T, typename Fn>
    void ForEachComponent(Fn fn) const {
        for (const auto& c : components_) {
            if (c->destroyPending_)
                continue;
            if (auto* t = ComponentCast<T>(c.get()))
                fn(*t);
        }
    }
    /// Depth-first from this object; inactive descendants only when `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    /// Calls `fn(T&)` for each component GetComponentsInChildren would list, in that order, without
    /// making a list. `fn` must not add or remove components or children in the subtree.
    template <typename T, typename Fn>
    void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        ForEachComponent<T>(fn);
        for (const auto& child : children_)
            child->ForEachComponentInChildren<T>(fn, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }

    /// Internal: the transform of this object or an ancestor changed.
    void NotifyTransformChanged();
    /// Internal: this object's transform has a change hook; its ancestors learn that they must pass
    /// their changes down to it (subtrees without hooks are skipped).
    void MarkWatched();

  private:
    friend class Scene;
    friend class Component;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }

    /// `phases`: the update hooks the component's class overrides (bits by Component::List).
    void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
    /// The children as they are now, held weakly: activation callbacks may reparent or destroy them.
    /// The snapshots of nested walks share one stack, so a steady frame reuses its storage.
    class ChildSnapshot {
      public:
        explicit ChildSnapshot(const GameObject& parent);
        ~ChildSnapshot();
        ChildSnapshot(const ChildSnapshot&) = delete;
        ChildSnapshot& operator=(const ChildSnapshot&) = delete;
        std::size_t size() const { return size_; }
        /// The i-th child of the snapshot, or nullptr once it is gone.
        GameObject* operator[](std::size_t i) const;

      private:
        std::size_t base_;
        std::size_t size_;
    };
    void PropagateActive(bool parentActive);
    void Activate();
    void Deactivate();
    std::unique_ptr<GameObject> DetachFromParent();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool watchedBelow_ = false;  // this object or a descendant may have a transform hook (never cleared)
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<GameObject*> watchedChildren_;  // the children with watchedBelow_, in children_ order
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace engine
