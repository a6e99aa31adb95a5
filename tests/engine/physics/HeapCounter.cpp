#include "HeapCounter.h"

#include <cstdlib>
#include <new>

#include "engine/physics/PhysicsWorld.h"

// These replacements serve the whole engine test binary; they only count while a counter lives
// on the calling thread, so other tests are unaffected.
namespace {
thread_local bool tCounting = false;
thread_local int64_t tAllocations = 0;

void* allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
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

namespace physics_test {

HeapCounter::HeapCounter()
    : startNew_(tAllocations),
      startSimulation_(engine::PhysicsWorld::simulationAllocationCount()),
      wasCounting_(tCounting) {
  tCounting = true;
}

HeapCounter::~HeapCounter() {
  tCounting = wasCounting_;
}

int64_t HeapCounter::count() const {
  return (tAllocations - startNew_) +
         (engine::PhysicsWorld::simulationAllocationCount() - startSimulation_);
}

}  // namespace physics_test
