#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

namespace {

std::atomic<int64_t> gSimulationAllocations{0};

void* countedAllocate(size_t size) {
  gSimulationAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void countedFree(void* block) {
  std::free(block);
}

// Bullet's allocator is routed through a counter before the first world allocates anything;
// blocks allocated earlier elsewhere would be freed with the same `free`, so the switch is safe.
const bool kCountingInstalled = [] {
  btAlignedAllocSetCustom(countedAllocate, countedFree);
  return true;
}();

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : state_(std::make_unique<State>(settings)) {
  (void)kCountingInstalled;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
  return scene.service<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
  return state_->settings.gravity;
}

void PhysicsWorld::setGravity(Vector3 metresPerSecondSquared) {
  state_->settings.gravity = metresPerSecondSquared;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  if (!state_->castRay(origin, direction, maxDistance, layerMask, {}, hit)) return std::nullopt;
  return hit;
}

void PhysicsWorld::fixedStep(float seconds) {
  state_->step(seconds);
}

int64_t PhysicsWorld::stepCount() const {
  return state_->steps;
}

int64_t PhysicsWorld::simulationAllocationCount() {
  return gSimulationAllocations.load(std::memory_order_relaxed);
}

}  // namespace engine
