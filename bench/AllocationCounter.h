#pragma once
// AllocationCounter: counts the heap allocations of the benchmark binary, which replaces the global
// operator new for that purpose. Read it before and after the work being measured.

#include <cstdint>

namespace bench {

/// Allocations made so far by this process (every thread).
std::uint64_t AllocationCount();

}  // namespace bench
