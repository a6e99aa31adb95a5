/*
 * Counts heap allocations by standing in for the C allocation functions and the global `operator
 * new`; each call adds to a per-thread total and hands the work to the C library's `__libc_`
 * functions. The total grows only while the thread's counting flag is up, which an
 * `AllocationCounter` raises. Under AddressSanitizer the replacements are compiled out and a count
 * stays 0, so callers need to test `kCountsAllocations` first.
 */
#include "alloc/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <new>

namespace {
// Plain thread-locals with constant initialisers: reading them never allocates.
thread_local bool tCounting = false;
// Never reset: a counter subtracts the value it started from.
thread_local int64_t tAllocations = 0;

inline void counted() {
  if (tCounting) ++tAllocations;
}
}  // namespace

#if !defined(__SANITIZE_ADDRESS__)

// The C library's own entry points, which the replacements below hand on to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  counted();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  // Counts one for each call, even if the block is resized in place.
  counted();
  return __libc_realloc(pointer, size);
}
void free(void* pointer) {
  __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  counted();
  void* pointer = __libc_memalign(alignment, size);
  // The error is the return value, and `*out` keeps its old value on failure.
  if (!pointer) return ENOMEM;
  *out = pointer;
  return 0;
}
}

namespace {
void* allocate(std::size_t size) {
  counted();
  // C++ wants a non-null pointer even for a size of 0, so that becomes 1 byte. Calling `malloc`
  // here would count the allocation twice.
  if (void* pointer = __libc_malloc(size ? size : 1)) return pointer;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  counted();
  if (void* pointer = __libc_memalign(static_cast<size_t>(alignment), size ? size : 1))
    return pointer;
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
  counted();
  return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  counted();
  return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAligned(size, alignment);
}
void operator delete(void* pointer) noexcept {
  __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
  __libc_free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
  __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
  __libc_free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
  __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
  __libc_free(pointer);
}

#endif

namespace alloc_test {

AllocationCounter::AllocationCounter() : start_(tAllocations), wasCounting_(tCounting) {
  tCounting = true;
}

AllocationCounter::~AllocationCounter() {
  // Restores the flag instead of clearing it, so an outer counter goes on counting: if it stood at
  // 3 when an inner one began and 2 more follow, the inner reads 2 and the outer 5. Counters on
  // one thread must therefore end in reverse order of their making.
  tCounting = wasCounting_;
}

int64_t AllocationCounter::count() const {
  return tAllocations - start_;
}

}  // namespace alloc_test
