// InlineFunction: the callback holder of tweens. Callables small enough stay inside it, larger ones
// go to the heap; either way each callable is destroyed exactly once, moves leave the source empty,
// and an empty holder reports itself (calling one throws, as std::function does).
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using engine::InlineFunction;

/// A callable of N bytes that counts its live copies, so a leak or a double destruction shows.
template <std::size_t N>
struct Counted {
    explicit Counted(int& count) : live(&count) { ++*live; }
    Counted(Counted&& o) noexcept : live(o.live), payload(o.payload) { ++*live; }
    Counted(const Counted& o) : live(o.live), payload(o.payload) { ++*live; }
    Counted& operator=(const Counted&) = delete;
    Counted& operator=(Counted&&) = delete;
    ~Counted() { --*live; }
    int operator()(int x) {
        payload[0] = static_cast<char>(payload[0] + 1);
        return x + payload[0];
    }
    int* live;
    std::array<char, N> payload{};
};

template <std::size_t N>
void CheckLifetimes() {
    using Fn = InlineFunction<int(int)>;
    int live = 0;
    {
        Fn f{Counted<N>(live)};
        EXPECT_EQ(live, 1) << N;
        EXPECT_EQ(f(10), 11) << "the state is the holder's own";
        EXPECT_EQ(f(10), 12);
        Fn g = std::move(f);
        EXPECT_FALSE(f) << N;  // NOLINT(bugprone-use-after-move): moved-from is empty
        EXPECT_EQ(live, 1) << N;
        EXPECT_EQ(g(10), 13) << "the state moved with it";
        Fn h;
        h = std::move(g);
        EXPECT_EQ(live, 1) << N;
        h = nullptr;
        EXPECT_EQ(live, 0) << N;
        h = Counted<N>(live);
        EXPECT_EQ(live, 1) << N;
    }
    EXPECT_EQ(live, 0) << N << ": destroyed with its holder";
}

TEST(InlineFunctionTest, SmallAndLargeCallablesLiveAndDieOnce) {
    static_assert(InlineFunction<int(int)>::Fits<Counted<8>>(), "a small capture stays inside");
    static_assert(!InlineFunction<int(int)>::Fits<Counted<256>>(), "a large one goes to the heap");
    CheckLifetimes<8>();
    CheckLifetimes<256>();
}

TEST(InlineFunctionTest, EmptySourcesMakeEmptyHoldersAndCallingOneThrows) {
    InlineFunction<void()> none;
    EXPECT_FALSE(none);
    EXPECT_THROW(none(), std::bad_function_call);
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    void (*nothing)() = nullptr;
    EXPECT_FALSE(InlineFunction<void()>(nothing));

    int calls = 0;
    const std::function<void()> wrapped = [&calls] { ++calls; };
    InlineFunction<void()> copy(wrapped);  // a std::function is taken by copy, the original kept
    copy();
    wrapped();
    EXPECT_EQ(calls, 2);
    // Move-only captures work, which std::function cannot hold.
    auto owned = std::make_unique<int>(41);
    InlineFunction<int()> take([p = std::move(owned)] { return *p + 1; });
    EXPECT_EQ(take(), 42);
}

}  // namespace
