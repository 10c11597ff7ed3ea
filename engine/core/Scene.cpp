/*
 * Keeps the object tree of a scene and drives its components through start, fixed, update and late
 * phases. Components sit in per-phase lists and remember their own index, so removal nulls a slot
 * in constant time and leaves a running walk undisturbed; a later sweep closes the holes. Destroy
 * only marks and queues its target, and FlushDestroys runs the callbacks and frees the memory.
 * RunStarts must come before a phase for new components to take part, since the phases skip
 * whatever has not started.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// The live scenes, newest last; the newest is the current one. Scenes may end in any order.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

namespace detail {
// Ids count up from 0 and are shared by all scenes, so a scene that uses only some kinds has null
// gaps in kept_.
std::size_t NextComponentListId() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

Scene::Scene() {
    LiveScenes().push_back(this);
}

// Clear has to run while the members still exist: roots_ is declared first and so destroyed last,
// after the lists and services that dying components unregister from. The scene also stays in the
// live list until its handlers have run.
Scene::~Scene() {
    Clear();
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() {
    const auto& live = LiveScenes();
    return live.empty() ? nullptr : live.back();
}

// The reference is taken before the unique_ptr moves into the parent's children or the roots; the
// object itself stays put on the heap. Under an inactive parent the new object starts inactive in
// the hierarchy.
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

// The flag makes repeated requests queue once. The object keeps receiving its phases until
// FlushDestroys, because Runs does not look at the flag.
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

// For "a/b/c" the root name is "a" and "b/c" goes to that root's own Find. Root names may repeat:
// when one "a" lacks the rest of the path, the next "a" is tried.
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
    for (int k = 0; k < Component::kListCount; ++k) {
        if (k != Component::kAll && (component.phases_ & (1u << k)) == 0)
            continue;
        auto& list = lists_[static_cast<std::size_t>(k)];
        component.slots_[k] = static_cast<std::uint32_t>(list.size());
        list.push_back(&component);
    }
    AwaitStart(component);
}

void Scene::Unregister(Component& component) {
    for (int k = 0; k < Component::kListCount; ++k) {
        const std::uint32_t slot = component.slots_[k];
        auto& list = lists_[static_cast<std::size_t>(k)];
        if (slot < list.size() && list[slot] == &component) {
            // Erasing here would shift later components, making their stored slots wrong and a
            // walk in progress skip one.
            list[slot] = nullptr;
            listHoles_ = true;
        }
        component.slots_[k] = Component::kNoSlot;
    }
    const std::uint32_t slot = component.startSlot_;
    if (slot < awaitingStart_.size() && awaitingStart_[slot] == &component)
        awaitingStart_[slot] = nullptr;
    component.startSlot_ = Component::kNoSlot;
}

// A valid startSlot_ means the component is already queued, so repeated activation cannot add it
// twice.
void Scene::AwaitStart(Component& component) {
    if (component.started_ || component.startSlot_ != Component::kNoSlot)
        return;
    component.startSlot_ = static_cast<std::uint32_t>(awaitingStart_.size());
    awaitingStart_.push_back(&component);
}

// Must run outside any list walk, since it moves entries and renumbers their slots. For example,
// [A, null, B] becomes [A, B] and B's slot goes from 2 to 1.
void Scene::SweepLists() {
    if (listHoles_) {
        for (int k = 0; k < Component::kListCount; ++k) {
            auto& list = lists_[static_cast<std::size_t>(k)];
            std::size_t kept = 0;
            for (Component* c : list) {
                if (!c)
                    continue;
                c->slots_[k] = static_cast<std::uint32_t>(kept);
                list[kept++] = c;
            }
            list.resize(kept);
        }
        listHoles_ = false;
    }
    for (auto& kept : kept_) {
        if (kept)
            kept->Sweep();
    }
}

// The list is indexed afresh each time because a callback may register components and reallocate
// the vector. Runs is tested just before each call, so a component disabled earlier in the same
// pass is skipped.
template <typename Fn>
void Scene::ForEachLive(Component::List which, Fn fn) {
    // Components added during the walk wait for the next phase; an index walk, since they may be.
    const auto& list = lists_[which];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && Runs(*c))
            fn(*c);
    }
}

void Scene::RunStarts() {
    // Those not running yet leave the list; activation or enabling puts them back. Components made by
    // a Start wait for the next pass, as they would in a walk over the whole scene.
    const std::size_t count = awaitingStart_.size();
    // Creation order, as a walk over the scene would start them (one may have rejoined late).
    const auto order = [](const Component* c) { return c ? c->slots_[Component::kAll] : Component::kNoSlot; };
    const auto first = awaitingStart_.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    const auto before = [&](const Component* a, const Component* b) { return order(a) < order(b); };
    if (!std::is_sorted(first, last, before)) {
        std::sort(first, last, before);
        // Unregister finds waiting components by startSlot_, so sorted entries need their new
        // positions before any Start can destroy or remove one.
        for (std::size_t i = 0; i < count; ++i) {
            if (awaitingStart_[i])
                awaitingStart_[i]->startSlot_ = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = awaitingStart_[i];
        if (!c)
            continue;
        // The entry is released before Start runs, so a component that is not running now can be
        // queued again by AwaitStart later.
        awaitingStart_[i] = nullptr;
        c->startSlot_ = Component::kNoSlot;
        if (!c->started_ && Runs(*c)) {
            c->started_ = true;
            c->Start();
        }
    }
    // Entries added during the pass move to the front: with count 3, those at 3 and 4 become 0 and
    // 1, and their slots follow.
    std::size_t kept = 0;
    for (std::size_t i = count; i < awaitingStart_.size(); ++i) {
        Component* c = awaitingStart_[i];
        if (!c)
            continue;
        c->startSlot_ = static_cast<std::uint32_t>(kept);
        awaitingStart_[kept++] = c;
    }
    awaitingStart_.resize(kept);
}

void Scene::RunFixedUpdate() {
    RunStarts();
    ForEachLive(Component::kFixed, [](Component& c) {
        if (c.started_)
            c.FixedUpdate();
    });
}

void Scene::RunUpdate() {
    RunStarts();
    ForEachLive(Component::kUpdate, [](Component& c) {
        if (c.started_)
            c.Update();
    });
}

// There is no start pass here, so a component created during Update gets no LateUpdate until a
// later RunStarts has started it.
void Scene::RunLateUpdate() {
    ForEachLive(Component::kLate, [](Component& c) {
        if (c.started_)
            c.LateUpdate();
    });
}

// Parents are told before their children. Scheduled calls and routines stop first, so none
// outlives OnDestroy, which only awoken components receive. The child snapshot yields null for a
// child that a handler has already removed.
void Scene::RunDestroyCallbacks(GameObject& object) {
    for (auto& component : object.components_) {
        Component& c = *component;
        invokes_.CancelAll(c);
        routines_.StopAll(c);
        if (c.awoken_)
            c.OnDestroy();
    }
    const GameObject::ChildSnapshot kids(object);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (GameObject* k = kids[i])
            RunDestroyCallbacks(*k);
    }
}

void Scene::DestroyNow(GameObject& object) {
    // Deactivate and the destroy callbacks run game code that may free this object, so the weak
    // reference is tested after each before the object is touched again.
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
        // Moving the queue to a local lets handlers queue more destroys without disturbing this
        // loop; the outer loop picks those up.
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
                // Cleared before the call, so OnDisable cannot be delivered a second time if the
                // handler leads back here.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_)
                c->OnDestroy();
            auto& list = owner.components_;
            // Looked up only after the callbacks, since they may have changed the owner's
            // component list.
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
    // Clear sweeps once itself, after the remaining roots are gone.
    if (!clearing_)
        SweepLists();
}

void Scene::BroadcastPause(bool paused) {
    ForEachLive(Component::kAll, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastFocus(bool focused) {
    ForEachLive(Component::kAll, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::BroadcastQuit() {
    ForEachLive(Component::kAll, [](Component& c) { c.OnApplicationQuit(); });
}

void Scene::Clear() {
    clearing_ = true;
    // DestroyNow takes each object out of roots_, so the walk uses a weak copy, which also skips
    // roots destroyed by another root's handlers.
    std::vector<WeakRef<GameObject>> roots;
    for (auto& r : roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (GameObject* o = r.Get())
            DestroyNow(*o);
    }
    FlushDestroys();
    // Frees any roots that handlers created while the scene was being emptied.
    roots_.clear();
    clearing_ = false;
    SweepLists();
}

}  // namespace engine
