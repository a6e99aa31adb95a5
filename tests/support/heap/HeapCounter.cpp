/*
 * Replaces the global `operator new` and `delete` so that allocations can be counted. Each form of
 * new ends in one of two helpers, and each delete in `free`. A HeapCounter switches counting on
 * for its thread and reports how far the running totals have grown since it was made.
 */
#include "support/heap/HeapCounter.h"

#include <cstdlib>
#include <new>

#include "support/heap/BulletAllocationCounter.h"

// The replacement operators below serve the whole test binary; they only count while a counter
// is alive on the calling thread, so other tests are unaffected. Every form is replaced, so that
// memory from one form is never handed back through another's default.
namespace {
thread_local bool tCounting = false;
thread_local int64_t tAllocations = 0;

void* allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  // `malloc(0)` may return null, which would pass for a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (tCounting) ++tAllocations;
  auto align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment for `aligned_alloc`: 20 bytes at 16 become 32.
  std::size_t rounded = (size + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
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

namespace testing_support {

// Keeping the old flag lets an outer counter go on counting after an inner one ends, provided they
// end in reverse order.
HeapCounter::HeapCounter()
    : startNew_(tAllocations), startSimulation_(bulletAllocationCount()), wasCounting_(tCounting) {
  tCounting = true;
}

HeapCounter::~HeapCounter() {
  tCounting = wasCounting_;
}

// Totals are never reset, so counters started at 5 and 8 report 5 and 2 when the total is 10. Call
// it on the thread that made the counter, as `tAllocations` is per thread.
int64_t HeapCounter::count() const {
  return (tAllocations - startNew_) + (bulletAllocationCount() - startSimulation_);
}

}  // namespace testing_support
