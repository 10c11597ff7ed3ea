/*
 * Keeps the scene tree's ownership, active state and transform notifications consistent while user
 * callbacks run in the middle of changes. A parent, or the scene's root list, owns each node
 * through a unique_ptr, and reparenting moves that pointer. The effective active flag is cached
 * per node and pushed downwards, waking or disabling components on the way. Callbacks may alter
 * the tree, so these walks use indices and weak snapshots and check the state again after each
 * call. Transform changes descend only into branches marked as having a hook.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// The raw watched pointers go before the children they point to, and children go before this
// object's own components. Every component is unregistered before the first one is freed. All this
// happens in the body, while the other members still exist.
GameObject::~GameObject() {
    watchedChildren_.clear();
    children_.clear();
    for (auto& c : components_)
        scene_.Unregister(*c);
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

// Goes down one name per pass: "a/b" finds child "a", then looks for "b" in it. The first child
// with a matching name is taken without backtracking, so a later sibling also named "a" is never
// tried. An empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : node->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

namespace {
std::vector<WeakRef<GameObject>>& SnapshotStack() {
    thread_local std::vector<WeakRef<GameObject>> stack;
    return stack;
}
}  // namespace

// `base_` is the stack height before this snapshot. If an outer walk holds three children at 0 to
// 2, a nested one with two gets base 3 and reads 3 and 4; its destructor cuts the stack back to 3.
GameObject::ChildSnapshot::ChildSnapshot(const GameObject& parent)
    : base_(SnapshotStack().size()), size_(parent.children_.size()) {
    auto& stack = SnapshotStack();
    for (const auto& c : parent.children_)
        stack.emplace_back(c.get());
}

GameObject::ChildSnapshot::~ChildSnapshot() {
    SnapshotStack().resize(base_);  // nested snapshots end first, so this is the stack's top
}

// Looks the slot up by index every time, since a nested snapshot may have grown the vector and
// moved its storage.
GameObject* GameObject::ChildSnapshot::operator[](std::size_t i) const {
    return SnapshotStack()[base_ + i].Get();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
    Component& c = *component;
    c.gameObject_ = this;
    c.phases_ = phases;
    components_.push_back(std::move(component));
    scene_.Register(c);
    c.Attached();
    // On an inactive object Awake and OnEnable wait until Activate runs.
    if (!activeInHierarchy_)
        return;
    // Set before the call, so that an activation triggered from inside Awake does not call Awake
    // again.
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled the component, deactivated the object, or toggled it so that
    // OnEnable has already run; hence all three checks.
    if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Under an inactive parent this changes nothing yet: the new activeSelf_ takes effect when the
    // parent is activated.
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the descent, because the children depend only on this flag and
    // their own.
    if (now == activeInHierarchy_)
        return;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    // Set before the callbacks, so they see the new state and the loop below can stop if one of
    // them deactivates the object.
    activeInHierarchy_ = true;
    // Index walks: callbacks may add components or children; each step re-checks the state.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_)
            continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->started_)
            scene_.AwaitStart(*c);
        if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
    const ChildSnapshot kids(*this);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        // Skips children that a callback destroyed or moved elsewhere. The current flag is passed
        // rather than true, since a callback may have switched this object off again.
        if (GameObject* k = kids[i]; k && k->parent_ == this)
            k->PropagateActive(activeInHierarchy_);
    }
}

void GameObject::Deactivate() {
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        // Routines stop for disabled components too, while OnDisable below runs only to match an
        // earlier OnEnable.
        scene_.routines().StopAll(*c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    const ChildSnapshot kids(*this);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (GameObject* k = kids[i]; k && k->parent_ == this)
            k->PropagateActive(activeInHierarchy_);
    }
}

// Hands ownership to the caller, and dropping the result destroys the object. `parent_` still
// names the old parent afterwards, so the caller must set it. Returns null when the object is not
// in its owner's list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : scene_.roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    if (parent_ && watchedBelow_)
        std::erase(parent_->watchedChildren_, this);
    return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent \"{}\" under its own descendant \"{}\"", name_, parent->name_);
        return;
    }
    // World values are read before the move, as they can't be recovered once the parent has
    // changed.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self)
        return;
    parent_ = parent;
    (parent ? parent->children_ : scene_.roots_).push_back(std::move(self));
    transform_.MarkStale();
    if (watchedBelow_ && parent) {
        watchedBelow_ = false;  // so the walk up marks the new ancestors
        MarkWatched();
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local 3. An axis
        // where the parent's scale is 0 keeps the world value, avoiding a division by zero.
        const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        for (int i = 0; i < 3; ++i) {
            if (ps[i] != 0.0f)
                local[i] /= ps[i];
        }
        transform_.SetLocalScale(local);
    } else {
        NotifyTransformChanged();
        transform_.RunOnChanged();
    }
    // Comes last, so activation callbacks see the new parent and the final transform.
    PropagateActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::NotifyTransformChanged() {
    // Only the children with a hook at or below them; an index walk, as a hook may add some. An
    // inactive subtree is skipped: nothing in it takes part in physics, and what joins on activation
    // reads its transform then.
    for (std::size_t i = 0; i < watchedChildren_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        GameObject& child = *watchedChildren_[i];
        if (!child.activeInHierarchy_)
            continue;
        child.transform_.RunOnChanged();
        child.NotifyTransformChanged();
    }
}

void GameObject::MarkWatched() {
    // Stops at the first marked node, because whatever marked it also marked the ancestors above
    // it.
    for (GameObject* o = this; o && !o->watchedBelow_; o = o->parent_) {
        o->watchedBelow_ = true;
        if (GameObject* p = o->parent_) {
            // Kept in the children's order, so hooks run in the order a walk of all children gives.
            p->watchedChildren_.clear();
            // Rebuilt rather than appended to: with children A, B, C, marking C and then A gives
            // A, C.
            for (const auto& c : p->children_) {
                if (c->watchedBelow_)
                    p->watchedChildren_.push_back(c.get());
            }
        }
    }
}

}  // namespace engine
