#include "AllocationCount.h"

#include <cstdlib>
#include <new>

// The replacement operators below serve the whole test binary; they only count while a
// counter is alive on the calling thread, so other tests are unaffected.
namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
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

namespace flight_test {

AllocationCount::AllocationCount() : start_(tAllocations), wasCounting_(tCounting) {
  tCounting = true;
}

AllocationCount::~AllocationCount() {
  tCounting = wasCounting_;
}

long AllocationCount::count() const {
  return tAllocations - start_;
}

}  // namespace flight_test
