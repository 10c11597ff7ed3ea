#pragma once
// InlineFunction: a move-only callable wrapper like std::function, but one that keeps callables of up
// to `Capacity` bytes inside itself instead of on the heap. Tweens and other per-frame bookkeeping
// hold their callbacks in it, so starting one (a pellet's swallow, a flash) allocates nothing. A
// larger callable still works: it goes to the heap, as std::function would put it.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity = 48>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor): takes lambdas as std::function does
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      std::is_same_v<D, std::function<R(Args...)>>) {
            if (!f)
                return;  // an empty pointer or std::function makes an empty wrapper
        }
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::kOps;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::kOps;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction& operator=(F&& f) {
        InlineFunction(std::forward<F>(f)).swap(*this);
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_)
            throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    void swap(InlineFunction& other) noexcept {
        InlineFunction tmp(std::move(other));
        other = std::move(*this);
        *this = std::move(tmp);
    }

    /// Whether a callable of type F is kept inside (no heap allocation).
    template <typename F>
    static constexpr bool Fits() {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

  private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;  // move-constructs into `to`, destroys `from`
        void (*destroy)(void* storage) noexcept;
    };

    template <typename D>
    struct InlineOps {
        static R Invoke(void* s, Args&&... args) {
            return std::invoke(*static_cast<D*>(s), std::forward<Args>(args)...);
        }
        static void Move(void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void Destroy(void* s) noexcept { static_cast<D*>(s)->~D(); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };

    template <typename D>
    struct HeapOps {
        static D*& Ptr(void* s) { return *static_cast<D**>(s); }
        static R Invoke(void* s, Args&&... args) { return std::invoke(*Ptr(s), std::forward<Args>(args)...); }
        static void Move(void* from, void* to) noexcept { *static_cast<D**>(to) = Ptr(from); }
        static void Destroy(void* s) noexcept { delete Ptr(s); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };

    void TakeFrom(InlineFunction& other) noexcept {
        if (!other.ops_)
            return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;
            ops->destroy(storage_);
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
