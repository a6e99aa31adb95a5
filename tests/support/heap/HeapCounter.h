#pragma once

#include <cstdint>

namespace testing_support {

/// Counts heap allocations on this thread while it lives: `operator new` in all its forms and
/// those the physics library makes with `malloc`. Only the test binaries that link the heap
/// counter replace `operator new`; the others are untouched.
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

}  // namespace testing_support
