#include "engine/core/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
Scene* gCurrent = nullptr;
}

Scene::Scene() : previous_(gCurrent) {
    gCurrent = this;
}

Scene::~Scene() {
    Clear();
    if (gCurrent == this)
        gCurrent = previous_;
}

Scene* Scene::Current() {
    return gCurrent;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

GameObject& Scene::Instantiate(const Template& builder, GameObject* parent) {
    GameObject& root = builder(*this);
    if (parent)
        root.SetParent(parent, false);
    return root;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_)
        return;
    object.destroyPending_ = true;
    pendingObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending_)
        return;
    component.destroyPending_ = true;
    pendingComponents_.emplace_back(&component);
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        if (GameObject* found = r->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

void Scene::Register(Component& component) {
    components_.push_back(&component);
}

void Scene::Unregister(Component& component) {
    auto it = std::find(components_.rbegin(), components_.rend(), &component);
    if (it != components_.rend())
        *it = nullptr;
}

template <typename Fn>
void Scene::ForEachLive(Fn fn) {
    // Components added during the walk wait for the next phase.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled())
            fn(*c);
    }
}

void Scene::RunStarts() {
    ForEachLive([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
}

void Scene::RunFixedUpdate() {
    RunStarts();
    ForEachLive([](Component& c) {
        if (c.started_)
            c.FixedUpdate();
    });
}

void Scene::RunUpdate() {
    RunStarts();
    ForEachLive([](Component& c) {
        if (c.started_)
            c.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachLive([](Component& c) {
        if (c.started_)
            c.LateUpdate();
    });
}

void Scene::RunDestroyCallbacks(GameObject& object) {
    for (auto& component : object.components_) {
        Component& c = *component;
        invokes_.CancelAll(c);
        routines_.StopAll(c);
        if (c.awoken_)
            c.OnDestroy();
    }
    for (auto& kid : object.ChildRefs()) {
        if (GameObject* k = kid.Get())
            RunDestroyCallbacks(*k);
    }
}

void Scene::DestroyNow(GameObject& object) {
    WeakRef<GameObject> weak = &object;
    if (object.activeInHierarchy_)
        object.Deactivate();
    if (weak)
        RunDestroyCallbacks(object);
    if (!weak)
        return;
    tweens_.CancelAll(object);
    std::unique_ptr<GameObject> owned = object.DetachFromParent();
    // `owned` going out of scope deletes the subtree and unregisters its components.
}

void Scene::FlushDestroys() {
    // OnDestroy handlers may destroy more: repeat until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c)
                continue;
            GameObject& owner = c->gameObject();
            invokes_.CancelAll(*c);
            routines_.StopAll(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_)
                c->OnDestroy();
            auto& list = owner.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                Unregister(*c);
                list.erase(it);
            }
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get())
                DestroyNow(*o);
        }
    }
    if (!clearing_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    }
}

void Scene::BroadcastPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastFocus(bool focused) {
    ForEachLive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::BroadcastQuit() {
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::Clear() {
    clearing_ = true;
    std::vector<WeakRef<GameObject>> roots;
    for (auto& r : roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (GameObject* o = r.Get())
            DestroyNow(*o);
    }
    FlushDestroys();
    roots_.clear();
    clearing_ = false;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

}  // namespace engine
