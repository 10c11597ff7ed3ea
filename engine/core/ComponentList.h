#pragma once
// ComponentList: a scene-kept list of the components of one kind (cameras, world renderables...), in
// the order they joined, so per-frame passes walk it instead of searching the whole scene. A component
// joins from its Attached() hook and leaves from its destructor; leaving only clears its entry, so a
// walk may run while entries come and go, and the scene sweeps the holes after the frame.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

class ComponentListBase {
  public:
    virtual ~ComponentListBase() = default;
    /// Drops the cleared entries, keeping the order of the rest.
    virtual void Sweep() = 0;
};

template <typename T>
class ComponentList final : public ComponentListBase {
  public:
    void Add(T& item) { items_.push_back(&item); }
    void Remove(const T& item) {
        // Recent arrivals leave most often (short-lived effects): search from the back.
        auto it = std::find(items_.rbegin(), items_.rend(), &item);
        if (it != items_.rend()) {
            *it = nullptr;
            holes_ = true;
        }
    }
    /// The entries in joining order; cleared entries read as null until the next sweep.
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

    void Sweep() override {
        if (!holes_)
            return;
        std::erase(items_, nullptr);
        holes_ = false;
    }

  private:
    std::vector<T*> items_;
    bool holes_ = false;
};

}  // namespace engine
