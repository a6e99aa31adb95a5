#pragma once

namespace flight_test {

/// Counts the C++ heap allocations (`operator new`) made on this thread while it lives. Memory
/// that libraries take with `malloc` directly is not counted.
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  /// Allocations since this counter was made.
  long count() const;

 private:
  long start_;
  bool wasCounting_;
};

}  // namespace flight_test
