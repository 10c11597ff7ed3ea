#pragma once
// AllocationCounter: counts the heap allocations of the benchmark binary, which replaces the global
// operator new for that purpose. Read it before and after the work being measured.

#include <cstdint>

namespace bench {

/// Allocations made so far by this process (every thread).
std::uint64_t AllocationCount();

/// While on (and RINGBLADE_BENCH_TRACE_ALLOCS=1 in the environment), each allocation on this thread
/// writes its call stack to stderr. Off by default; a bench turns it on around the work it measures.
void TraceAllocations(bool on);

/// Turns the trace on for its lifetime, around the work a bench measures.
class AllocationTraceScope {
  public:
    AllocationTraceScope() { TraceAllocations(true); }
    ~AllocationTraceScope() { TraceAllocations(false); }
    AllocationTraceScope(const AllocationTraceScope&) = delete;
    AllocationTraceScope& operator=(const AllocationTraceScope&) = delete;
};

}  // namespace bench
