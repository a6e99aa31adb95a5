#pragma once

#include <cstdint>

namespace physics_test {

/// Counts heap allocations on this thread while it lives: `operator new` and those of the
/// simulation library, which allocates with `malloc`.
class HeapCounter {
 public:
  HeapCounter();
  ~HeapCounter();
  HeapCounter(const HeapCounter&) = delete;
  HeapCounter& operator=(const HeapCounter&) = delete;

  /// Allocations since this counter was made.
  int64_t count() const;

 private:
  int64_t startNew_;
  int64_t startSimulation_;
  bool wasCounting_;
};

}  // namespace physics_test
