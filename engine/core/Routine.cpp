/*
 * Runs coroutines on behalf of components. Start runs a routine at once until it suspends; each
 * wait leaves a WaitState in the promise, and the three resume passes (frame, fixed step, end of
 * frame) pick the routines whose wait is over. A routine that ends is first marked dead, and its
 * entry is recycled when the outermost pass closes, so entries stay put while routines start and
 * stop one another. A child that finishes resumes the parent waiting on it directly. Coroutine
 * frames come from a per-thread pool.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>
#include <new>

namespace engine {

struct RoutineRunner::Entry {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;
    WeakRef<Component> owner;
    Routine::Handle handle;
    // True while the coroutine is executing; its frame must not be destroyed until it suspends.
    bool running = false;
    bool dead = false;  // finished or stopped; the frame is gone or goes once it suspends
};

namespace {

// Frames are rounded up to 64 bytes; frames up to 4 KiB are kept for reuse once freed, bigger ones
// (rare) go straight to the heap. A freed block holds the link to the next free block of its size.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledClasses = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // the sanitizer sees each frame's own lifetime
#else
constexpr bool kPoolFrames = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};

class FramePool {
  public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (FreeFrame*& head : free_) {
            while (head) {
                FreeFrame* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }
    // Rounds up to whole grains: 64 bytes is class 1, 65 is class 2, 4032 is class 63. From 4033
    // on the class is 64, which is not pooled.
    static std::size_t ClassOf(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kPooledClasses)
            return ::operator new(size);
        if (FreeFrame* f = free_[c]) {
            free_[c] = f->next;
            return f;
        }
        // Allocates the full class size, not just `size`, so that the block can later serve any
        // frame of its class.
        return ::operator new(c* kFrameGrain);
    }
    // `size` must be the one passed to Take, or the block would land in the wrong class. A frame
    // freed on another thread simply joins that thread's pool.
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kPooledClasses) {
            ::operator delete(frame);
            return;
        }
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free_[c];
        free_[c] = f;
    }

  private:
    FreeFrame* free_[kPooledClasses] = {};
};

FramePool& Frames() {
    // One pool per thread, so Take and Give need no lock.
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled to learn its type. Nothing leaves this function, so
        // the coroutine goes on to its final suspend and counts as finished.
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineRunner* runner = parent.promise().runner;
    Handle c = child;
    // StartChild takes over the frame, so the awaiter lets go of it first; otherwise its
    // destructor would destroy the frame a second time.
    child = nullptr;
    childId = runner->StartChild(parent.promise().id, c);
    if (childId == 0)
        return false;  // the child finished at once: carry on
    // Written only after the child has run its first stretch and suspended, when its id is known.
    parent.promise().wait = WaitState{WaitKind::Routine, 0.0, Time::FrameCount(), 0, {}, childId};
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child)
        child.destroy();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::NextFrame, 0.0, Time::FrameCount(), 0, {}, 0};
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{WaitKind::EndOfFrame, 0.0, Time::FrameCount(), 0, {}, 0};
}
// Stamps the current step count; ResumeFixedStep wakes the routine only once the count has gone
// past it.
void FixedStep::await_suspend(Routine::Handle h) const {
    h.promise().wait =
        WaitState{WaitKind::FixedStep, 0.0, Time::FrameCount(), h.promise().runner->FixedStepCount(), {}, 0};
}
// The end time is fixed here. Even a wait of 0 seconds lasts until a later frame, because
// ResumeFrame also compares the frame stamp.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait =
        WaitState{WaitKind::GameSeconds, Time::TimeSinceStart() + seconds, Time::FrameCount(), 0, {}, 0};
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitState{
        WaitKind::RealSeconds, Time::RealtimeSinceStartup() + seconds, Time::FrameCount(), 0, {}, 0};
}
namespace detail {
namespace {
std::vector<std::pair<std::uint64_t, std::function<bool()>>>& Staged() {
    static std::vector<std::pair<std::uint64_t, std::function<bool()>>> staged;
    return staged;
}
}  // namespace

// Parks the condition in a shared list and returns a ticket for it, starting at 1. TakeCondition
// moves it out again, so a ticket works once; a second try yields an empty function. The list has
// no lock.
std::uint64_t StageCondition(std::function<bool()> condition) {
    static std::uint64_t next = 0;
    Staged().emplace_back(++next, std::move(condition));
    return next;
}

std::function<bool()> TakeCondition(std::uint64_t ticket) {
    auto& staged = Staged();
    for (auto it = staged.begin(); it != staged.end(); ++it) {
        if (it->first != ticket)
            continue;
        std::function<bool()> condition = std::move(it->second);
        staged.erase(it);
        return condition;
    }
    return {};
}
}  // namespace detail

Routine::promise_type::PreparedWait Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitState{WaitKind::Condition, 0.0, Time::FrameCount(), 0, detail::TakeCondition(w.ticket), 0};
    return {};
}
Routine::promise_type::PreparedWait Routine::promise_type::await_transform(WaitWhile w) {
    // An empty condition must not be negated into true, so it gives false and the routine keeps
    // waiting.
    auto negated = [c = detail::TakeCondition(w.ticket)] { return c && !c(); };
    wait = WaitState{WaitKind::Condition, 0.0, Time::FrameCount(), 0, std::move(negated), 0};
    return {};
}
bool RoutineAwaiter::await_suspend(Routine::Handle h) const {
    if (!h.promise().runner->IsRunning(RoutineHandle{id}))
        return false;
    h.promise().wait = WaitState{WaitKind::Routine, 0.0, Time::FrameCount(), 0, {}, id};
    return true;
}

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) {
        if (e->handle)
            e->handle.destroy();
    }
}

// Takes over the coroutine frame and runs it until it suspends. The handle returned is empty if
// the routine was empty or has already ended by then.
RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry{};
    }
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->handle = h;
    // Set before the first Resume, because the awaiters read the runner and id from the promise.
    h.promise().runner = this;
    h.promise().owner = &owner;
    h.promise().id = entry->id;
    // Entries are held by pointer, so this reference survives the list growing when the routine
    // starts others.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    Resume(ref);
    return ref.dead ? RoutineHandle{} : RoutineHandle{ref.id};
}

// The child gets its parent's owner, so both end with the same component. If the parent has ended
// or its owner is gone, the child is destroyed unstarted. The result 0 means there is nothing to
// wait for.
std::uint64_t RoutineRunner::StartChild(std::uint64_t parentId, Routine::Handle child) {
    Entry* parent = Find(parentId);
    Component* owner = parent ? parent->owner.Get() : nullptr;
    if (!owner) {
        child.destroy();
        return 0;
    }
    RoutineHandle h = Start(*owner, Routine(std::move(child)));
    if (!h)
        return 0;
    // Linked only after Start returns, so a child that finishes at once does not try to resume its
    // parent, which is still running.
    if (Entry* e = Find(h.id))
        e->parent = parentId;
    return h.id;
}

// Dead entries can stay in the list until a pass ends; skipping them here makes an ended routine
// look gone to callers.
RoutineRunner::Entry* RoutineRunner::Find(std::uint64_t id) const {
    for (const auto& e : entries_) {
        if (e->id == id && !e->dead)
            return e.get();
    }
    return nullptr;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return handle.id != 0 && Find(handle.id) != nullptr;
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineRunner::Resume(Entry& entry) {
    entry.running = true;
    // Cleared before resuming, not after: the routine writes its next wait while it runs.
    entry.handle.promise().wait = WaitState{};
    entry.handle.resume();
    entry.running = false;
    if (entry.dead) {
        // Stopped while it ran (its object was deactivated): it has reached its next wait now.
        entry.handle.destroy();
        entry.handle = nullptr;
        return;
    }
    if (entry.handle.done())
        Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
    // Marked first, so that destructors run by destroying the frame already see this routine as
    // ended.
    entry.dead = true;
    entry.handle.destroy();
    entry.handle = nullptr;
    // A parent waiting on this routine carries on in the same pass.
    if (Entry* parent = Find(entry.parent)) {
        const WaitState& w = parent->handle.promise().wait;
        // Resumes the parent only if it is suspended on this very routine. This can chain: if A
        // waits on B and B on C, the end of C can finish B and then resume A, all in one pass.
        if (w.kind == WaitKind::Routine && w.routineId == entry.id && !parent->running)
            Resume(*parent);
    }
}

void RoutineRunner::Kill(Entry& entry) {
    if (entry.dead)
        return;
    // Marked before the children are visited, so a repeated Kill of this routine returns at once.
    entry.dead = true;
    for (auto& e : entries_) {
        if (!e->dead && e->parent == entry.id)
            Kill(*e);
    }
    // A running routine cannot be destroyed from inside itself; Resume does it when the routine
    // next suspends.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id))
        Kill(*e);
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (!e->dead && e->owner.Get() == &owner)
            Kill(*e);
    }
}

template <typename Ready>
void RoutineRunner::ResumeWhere(Ready ready) {
    // Passes can nest when a routine triggers another one. Only the outermost compacts, as moving
    // entries would upset the index walks outside it.
    ++passDepth_;
    // Index walk: routines started during the pass are appended and wait for the next pass.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running)
            continue;
        // The owner was destroyed without stopping its routines, so they end here, children
        // included.
        if (!e.owner) {
            Kill(e);
            continue;
        }
        if (ready(e.handle.promise().wait))
            Resume(e);
    }
    if (--passDepth_ == 0)
        Compact();
}

void RoutineRunner::ResumeFrame() {
    const std::uint64_t frame = Time::FrameCount();
    // Clocks are read once, so each routine in the pass is measured against the same moment.
    const double now = Time::TimeSinceStart();
    const double real = Time::RealtimeSinceStartup();
    ResumeWhere([&](const WaitState& w) {
        // A wait begun in frame 10 can end in frame 11 at the earliest, even if this pass reaches
        // the routine again.
        if (w.frame >= frame)
            return false;
        switch (w.kind) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::GameSeconds:
                return now >= w.until;
            case WaitKind::RealSeconds:
                return real >= w.until;
            case WaitKind::Condition:
                // An empty condition is never met.
                return w.condition && w.condition();
            // Fixed-step and end-of-frame waits have passes of their own, and Finish ends a
            // parent's wait on its child.
            default:
                return false;
        }
    });
}

void RoutineRunner::ResumeFixedStep() {
    ResumeWhere(
        [&](const WaitState& w) { return w.kind == WaitKind::FixedStep && w.fixedStep < fixedSteps_; });
}

void RoutineRunner::ResumeEndOfFrame() {
    ResumeWhere([](const WaitState& w) { return w.kind == WaitKind::EndOfFrame; });
}

void RoutineRunner::Compact() {
    // In place, keeping the order of the live ones; the ended ones go to the spares.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A dead entry that is still running stays, because Resume needs it to destroy the frame.
        if (entries_[i]->dead && !entries_[i]->running) {
            spare_.push_back(std::move(entries_[i]));
        } else if (kept++ != i) {
            // With A, dead B and C, A stays, C moves to index 1, and the resize to 2 drops the
            // emptied tail.
            entries_[kept - 1] = std::move(entries_[i]);
        }
    }
    entries_.resize(kept);
}

}  // namespace engine
