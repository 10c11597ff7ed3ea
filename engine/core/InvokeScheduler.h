#pragma once
// InvokeScheduler: calls scheduled by name on behalf of a component, in game time. A call fires once
// per frame at most (a repeating call whose period is shorter than a frame fires every frame), in
// due-time order and, for equal times, in the order scheduled. Calls end with their component.
// Scheduling allocates nothing once the scheduler has seen a name and its lists have grown: names are
// kept once (the code uses a fixed set of them), and calls whose captures fit InlineFunction stay
// inside their entry.

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;

class InvokeScheduler {
  public:
    using Call = InlineFunction<void()>;

    void Schedule(Component& owner, std::string_view name, double delay, double period, Call call);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    /// How many calls of `name` are pending for `owner` (a repeating call counts once).
    std::size_t PendingCount(const Component& owner, std::string_view name) const;
    /// Fires every call due at the current game time.
    void RunDue();
    std::size_t Count() const;

  private:
    static constexpr std::uint32_t kNoName = ~std::uint32_t{0};
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::uint32_t AddName(std::string_view name);
    std::uint32_t FindName(std::string_view name) const;

    struct Entry {
        WeakRef<Component> owner;
        std::uint32_t name = kNoName;
        double due = 0.0;
        double period = -1.0;  // < 0: once
        std::uint64_t order = 0;
        // Taken out of the entry while it runs (the entries may move while the call schedules more)
        // and put back after, for a repeating call.
        Call call;
        bool cancelled = false;
    };
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> names_;
    std::vector<Entry> entries_;
    std::vector<std::pair<double, std::uint64_t>> due_;
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
};

}  // namespace engine
