#pragma once

#include <cstdint>

namespace alloc_test {

/// Whether this binary counts heap allocations. It replaces `malloc` and its kin, and
/// `operator new` and `delete`; under AddressSanitizer, which owns `malloc`, it cannot.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

/// Counts the heap allocations made on this thread while it lives: every `malloc`, `calloc`,
/// `realloc`, aligned allocation and `operator new`, whoever calls them (the engine, the game,
/// the standard library, the physics library).
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  /// Allocations since this counter was made.
  int64_t count() const;

 private:
  int64_t start_;
  bool wasCounting_;
};

}  // namespace alloc_test
