#pragma once
// ServiceSlot<I>: one registered answerer of an interface, with a do-nothing default. A feature that
// answers registers itself with its owning object; once that object is destroyed the slot falls back
// to the default by itself, so callers never test for a missing feature and never reach a dead one.

#include "engine/core/Object.h"

namespace engine {

template <class I>
class ServiceSlot {
  public:
    /// `fallback` answers while nothing is registered; it must outlive the slot.
    explicit ServiceSlot(I& fallback) : fallback_(&fallback) {}

    /// Registers `impl` for as long as `owner` lives (null: until replaced or reset).
    void Set(I& impl, const Object* owner = nullptr) {
        impl_ = &impl;
        owned_ = owner != nullptr;
        owner_ = owner ? owner->Handle() : HandleId{};
    }
    void Reset() { impl_ = nullptr; }

    /// True while a registered answerer is live.
    bool IsSet() const { return impl_ && (!owned_ || Object::Resolve(owner_) != nullptr); }
    I& Get() const { return IsSet() ? *impl_ : *fallback_; }
    I* operator->() const { return &Get(); }

  private:
    I* fallback_;
    I* impl_ = nullptr;
    bool owned_ = false;
    HandleId owner_;
};

}  // namespace engine
