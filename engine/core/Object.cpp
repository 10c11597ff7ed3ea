/*
 * Backs weak handles with a process-wide slot table: a new object claims a slot, and a destroyed
 * one raises the slot's generation and frees it for reuse. The table has no lock, so threads must
 * not create, destroy or resolve objects at the same time.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so index 0 means "none"
    std::vector<std::uint32_t> freeList;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    handle_ = {index, r.slots[index].generation};
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;  // every outstanding handle to this slot now misses
    r.freeList.push_back(handle_.index);
}

Object* Object::Resolve(HandleId id) {
    if (id.index == 0)
        return nullptr;
    const Registry& r = TheRegistry();
    if (id.index >= r.slots.size())
        return nullptr;
    const Slot& slot = r.slots[id.index];
    // If {5, 1} is destroyed, the next object in slot 5 is {5, 2}; resolving {5, 1} then gives
    // null.
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
