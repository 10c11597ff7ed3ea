/*
 * Keeps a flat list of named, timed calls and fires the due ones in RunDue. A name becomes a small
 * integer id when first scheduled, so entries are matched by id and not by string. Cancelling just
 * marks an entry; marked entries, and those whose owner is gone, leave the list at the end of
 * RunDue. A call can therefore schedule or cancel others while it fires.
 */
#include "engine/core/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

std::uint32_t InvokeScheduler::AddName(std::string_view name) {
    if (const std::uint32_t id = FindName(name); id != kNoName)
        return id;
    // The count of known names serves as the new id (first 0, then 1); ids stay unique because
    // names are not erased.
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.emplace(std::string(name), id);
    return id;
}

std::uint32_t InvokeScheduler::FindName(std::string_view name) const {
    const auto it = names_.find(name);
    return it == names_.end() ? kNoName : it->second;
}

void InvokeScheduler::Schedule(Component& owner, std::string_view name, double delay, double period,
                               Call call) {
    Entry& e = entries_.emplace_back();
    e.owner = &owner;
    e.name = AddName(name);
    e.due = Time::TimeSinceStart() + std::max(0.0, delay);
    e.period = period;
    e.order = nextOrder_++;
    e.call = std::move(call);
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    const std::uint32_t id = FindName(name);
    if (id == kNoName)
        return;
    for (auto& e : entries_) {
        // Get() gives null for a destroyed owner, so a new component at the same address does not
        // match old calls.
        if (e.name == id && e.owner.Get() == &owner)
            e.cancelled = true;
    }
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e.owner.Get() == &owner)
            e.cancelled = true;
    }
}

bool InvokeScheduler::IsPending(const Component& owner, std::string_view name) const {
    const std::uint32_t id = FindName(name);
    return id != kNoName && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
               return !e.cancelled && e.name == id && e.owner.Get() == &owner;
           });
}

std::size_t InvokeScheduler::PendingCount(const Component& owner, std::string_view name) const {
    const std::uint32_t id = FindName(name);
    if (id == kNoName)
        return 0;
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.name == id && e.owner.Get() == &owner;
    }));
}

std::size_t InvokeScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.cancelled && e.owner; }));
}

void InvokeScheduler::RunDue() {
    // A call that leads back here returns at once: a nested pass would clear due_ while the outer
    // one walks it.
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
    // Pairs compare by due time, then order: (1.0, 7), (1.0, 3), (0.5, 9) fire as 9, 3, 7.
    std::sort(due_.begin(), due_.end());
    const auto byOrder = [this](std::uint64_t order) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [order](const Entry& e) { return e.order == order; });
    };
    for (const auto& pick : due_) {
        const std::uint64_t order = pick.second;
        auto it = byOrder(order);
        // An earlier call in this pass may have cancelled this one or destroyed its owner.
        if (it == entries_.end() || it->cancelled || !it->owner)
            continue;
        Call call = std::move(it->call);
        const bool repeating = it->period >= 0.0;
        if (repeating) {
            // Counted from the planned time, so late frames add no drift. With due 1.0 and period
            // 0.5, now 1.2 gives 1.5; now 3.0 gives just after 3.0, and the missed rounds are
            // dropped.
            it->due = std::max(it->due + it->period, now + 1e-9);
        } else {
            // Marked before it runs, so IsPending no longer counts this entry inside the call.
            it->cancelled = true;
        }
        if (call)
            call();
        if (repeating) {
            // Back into its entry, wherever the entry is now; a cancelled one is swept below.
            if (auto back = byOrder(order); back != entries_.end())
                back->call = std::move(call);
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || !e.owner; }),
                   entries_.end());
    running_ = false;
}

}  // namespace engine
