#include "support/heap/BulletAllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace testing_support {

namespace {

std::atomic<int64_t> gAllocations{0};

void* countedAllocate(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void countedFree(void* block) {
  std::free(block);
}

// Installed before the first world allocates anything; blocks allocated earlier elsewhere would
// be freed with the same `free`, so the switch is safe at any time.
const bool kInstalled = [] {
  btAlignedAllocSetCustom(countedAllocate, countedFree);
  return true;
}();

}  // namespace

int64_t bulletAllocationCount() {
  (void)kInstalled;
  return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace testing_support
