/*
 * Replaces the global new and delete so that heap allocations are counted on their way to malloc.
 * The forms of new funnel into two helpers, one plain and one aligned, which bump a shared atomic
 * counter, offer the allocation to the per-thread stack trace and then fetch the memory. Frees are
 * not counted, so the count only grows and a caller measures work by the difference of two
 * readings.
 */
#include "bench/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made by static initialisers before main find it ready.
// Relaxed order is enough because no other data is published through it.
std::atomic<std::uint64_t> gAllocations{0};

// The trace asks the environment once; the flag and the guard are per thread, so a worker's
// allocations stay out of it and the trace's own allocations (backtrace loads libgcc once) do not
// recurse.
bool TraceWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("RINGBLADE_BENCH_TRACE_ALLOCS");
        return v && v[0] == '1';
    }();
    return wanted;
}
thread_local bool tTracing = false;
thread_local bool tInTrace = false;

void TraceOne(std::size_t size) {
    if (!tTracing || tInTrace)
        return;
    tInTrace = true;
    void* frames[48];
    const int n = backtrace(frames, 48);
    char line[64];
    // The text is formatted on the stack and sent with write, and backtrace_symbols_fd also writes
    // straight to the descriptor, so reporting does not need the heap it reports on.
    const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (len > 0)
        (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    tInTrace = false;
}

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceOne(size);
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceOne(size);
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become
    // 163 / 64 * 64 = 128. A size of 0 stays 0 and is replaced by one alignment unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    tTracing = on && TraceWanted();
}
}  // namespace bench

// The replaced global allocation functions: every form of new counts once.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Allocate throws when memory runs out; an exception leaving this noexcept function would end
    // the program, so it becomes the null the caller expects.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Memory from malloc and from aligned_alloc both goes back through free, so size and alignment can
// be ignored in all the forms below.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
