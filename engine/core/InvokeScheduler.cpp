#include "engine/core/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::Schedule(Component& owner, const std::string& name, double delay, double period,
                               std::function<void()> call) {
    entries_.push_back(Entry{&owner, name, Time::TimeSinceStart() + std::max(0.0, delay), period,
                             nextOrder_++, std::make_shared<const std::function<void()>>(std::move(call)),
                             false});
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& name) {
    for (auto& e : entries_) {
        if (e.owner.Get() == &owner && e.name == name)
            e.cancelled = true;
    }
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e.owner.Get() == &owner)
            e.cancelled = true;
    }
}

bool InvokeScheduler::IsPending(const Component& owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner.Get() == &owner && e.name == name;
    });
}

std::size_t InvokeScheduler::PendingCount(const Component& owner, const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner.Get() == &owner && e.name == name;
    }));
}

std::size_t InvokeScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.cancelled && e.owner; }));
}

void InvokeScheduler::RunDue() {
    if (running_)
        return;
    running_ = true;
    const double now = Time::TimeSinceStart();
    // Pick the due calls first: calls scheduled while firing wait for a later frame.
    due_.clear();  // kept between frames: no allocation per frame
    for (const auto& e : entries_) {
        if (!e.cancelled && e.owner && e.due <= now)
            due_.emplace_back(e.due, e.order);
    }
    std::sort(due_.begin(), due_.end());
    for (const auto& pick : due_) {
        const std::uint64_t order = pick.second;
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [order](const Entry& e) { return e.order == order; });
        if (it == entries_.end() || it->cancelled || !it->owner)
            continue;
        const std::shared_ptr<const std::function<void()>> call = it->call;
        const bool repeating = it->period >= 0.0;
        if (repeating) {
            it->due = std::max(it->due + it->period, now + 1e-9);
        } else {
            it->cancelled = true;
        }
        if (*call)
            (*call)();
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || !e.owner; }),
                   entries_.end());
    running_ = false;
}

}  // namespace engine
