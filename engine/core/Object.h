#pragma once
// Object: the base of everything a weak handle can point at (game objects and components). Each object
// takes a slot in a process-wide registry of (index, generation) pairs; a handle resolves to the object
// while it lives and to nothing once it is gone, so references that outlive their target read as empty.

#include <cstdint>

namespace engine {

struct HandleId {
    std::uint32_t index = 0;  // 0 means "no object"
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId Handle() const { return handle_; }
    /// The live object behind `id`, or nullptr once it has been destroyed.
    static Object* Resolve(HandleId id);

  private:
    HandleId handle_;
};

/// A weak reference: reads as null once the target is destroyed. Copyable, cheap, never dangling.
template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* target) : id_(target ? static_cast<const Object*>(target)->Handle() : HandleId{}) {}  // NOLINT

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id_ = {}; }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

}  // namespace engine
