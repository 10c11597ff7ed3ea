#pragma once
// Routines: C++20 coroutines run by the scene on behalf of a component. A routine runs inside
// StartRoutine until its first wait, then resumes when the wait is over:
//   co_await NextFrame{};            after Update of a later frame
//   co_await EndOfFrame{};           after rendering of this frame
//   co_await FixedStep{};            after the next physics step
//   co_await WaitSeconds{0.5f};      game seconds (scaled by the time scale)
//   co_await WaitRealSeconds{0.5f};  real seconds (ignores the time scale)
//   co_await WaitUntil([&]{ ... });  a condition, checked once per frame (WaitWhile is the negation)
//   co_await Child();                another routine, started at once; resumes when it ends
//   co_await handle;                 a routine already running; resumes when it ends
// Routines stop when their object is deactivated or destroyed; a routine that deactivates its own
// object runs on to its next wait and stops there.
// A routine awaited inline (`co_await Child(args)`) takes its arguments by reference or as plain
// values: GCC 12 may destroy an owning temporary of a co_await expression twice when the waiting
// routine is stopped. Start one with owning arguments first and await its handle.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class RoutineRunner;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, GameSeconds, RealSeconds, Condition, Routine };

struct WaitUntil;
struct WaitWhile;

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
    std::function<bool()> condition;
    std::uint64_t routineId = 0;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        RoutineRunner* runner = nullptr;
        Component* owner = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Coroutine frames come from per-size free lists: a routine started each time something
        // fires (a flash, a shield) reuses the frame of one that has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        // Condition waits are set on the promise here, before the suspension point.
        struct PreparedWait {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        PreparedWait await_transform(WaitUntil wait);
        PreparedWait await_transform(WaitWhile wait);
        template <typename Awaitable>
        Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
            return static_cast<Awaitable&&>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over to the runner.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    struct ChildAwaiter {
        Handle child;
        std::uint64_t childId = 0;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
namespace detail {
/// Parks a wait condition until the routine's promise takes it (main thread only). The awaiters
/// below carry only the ticket: GCC 12 may copy co_await operands bitwise and destroy both copies when
/// a suspended routine is destroyed, so an awaiter must own nothing.
std::uint64_t StageCondition(std::function<bool()> condition);
std::function<bool()> TakeCondition(std::uint64_t ticket);
}  // namespace detail

/// A condition that owns something (a lambda capturing a shared_ptr) must be a named local passed by
/// name; one that only refers (captures by reference or plain values) may be written in place.
template <typename F>
constexpr bool kSafeWaitCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_reference_t<F>>;

struct WaitUntil {
    // Only conditions: a WaitUntil itself is copied by the ordinary constructor.
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitUntil(F&& condition)
        : ticket(detail::StageCondition(std::function<bool()>(std::forward<F>(condition)))) {
        static_assert(kSafeWaitCondition<F>, "name an owning condition before awaiting it");
    }
    std::uint64_t ticket;
};
struct WaitWhile {
    // Only conditions: a WaitWhile itself is copied by the ordinary constructor.
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<bool, F&>>>
    explicit WaitWhile(F&& condition)
        : ticket(detail::StageCondition(std::function<bool()>(std::forward<F>(condition)))) {
        static_assert(kSafeWaitCondition<F>, "name an owning condition before awaiting it");
    }
    std::uint64_t ticket;
};
struct RoutineAwaiter {
    std::uint64_t id;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle handle) {
    return RoutineAwaiter{handle.id};
}

/// Runs the routines of one scene. Resumption passes are called by the frame loop.
class RoutineRunner {
  public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    void ResumeFrame();       // next-frame, seconds and condition waits
    void ResumeFixedStep();   // fixed-step waits
    void ResumeEndOfFrame();  // end-of-frame waits
    /// Counts a finished physics step so FixedStep waits can tell old steps from new ones.
    void NoteFixedStep() { ++fixedSteps_; }
    std::uint64_t FixedStepCount() const { return fixedSteps_; }

    /// Starts `child` for the same owner as `parentId`; used by the awaiters. Returns its id, 0 when
    /// it finished inside the call.
    std::uint64_t StartChild(std::uint64_t parentId, Routine::Handle child);

  private:
    struct Entry;
    Entry* Find(std::uint64_t id) const;
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Kill(Entry& entry);
    void Compact();
    template <typename Ready>
    void ResumeWhere(Ready ready);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;  // ended entries, reused by Start
    std::uint64_t nextId_ = 1;
    std::uint64_t fixedSteps_ = 0;
    int passDepth_ = 0;
};

}  // namespace engine
