#pragma once
// InvokeScheduler: calls scheduled by name on behalf of a component, in game time. A call fires once
// per frame at most (a repeating call whose period is shorter than a frame fires every frame), in
// due-time order and, for equal times, in the order scheduled. Calls end with their component.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;

class InvokeScheduler {
  public:
    void Schedule(Component& owner, const std::string& name, double delay, double period,
                  std::function<void()> call);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, const std::string& name) const;
    /// How many calls of `name` are pending for `owner` (a repeating call counts once).
    std::size_t PendingCount(const Component& owner, const std::string& name) const;
    /// Fires every call due at the current game time.
    void RunDue();
    std::size_t Count() const;

  private:
    struct Entry {
        WeakRef<Component> owner;
        std::string name;
        double due = 0.0;
        double period = -1.0;  // < 0: once
        std::uint64_t order = 0;
        // Shared, so a firing takes its own hold on the call (the entry may move while the call
        // schedules more) without copying what the call captured.
        std::shared_ptr<const std::function<void()>> call;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    std::vector<std::pair<double, std::uint64_t>> due_;
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
};

}  // namespace engine
