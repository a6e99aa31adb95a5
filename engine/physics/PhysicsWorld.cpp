/*
 * Forwards the public physics calls to State, which holds the settings, the step count and the
 * simulation.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : state_(std::make_unique<State>(settings)) {}

// Defaulted here because destroying the unique_ptr needs State's full type, which the public
// header only declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
  return scene.service<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
  return state_->settings.gravity;
}

void PhysicsWorld::setGravity(Vector3 metresPerSecondSquared) {
  // Nothing is pushed to the bodies: runWheels and applyForces read this setting afresh each step.
  state_->settings.gravity = metresPerSecondSquared;
}

void PhysicsWorld::setMergeStaticSolids(bool merge) {
  state_->settings.mergeStaticSolids = merge;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  if (!state_->castRay(origin, direction, maxDistance, layerMask, {}, hit)) return std::nullopt;
  return hit;
}

void PhysicsWorld::fixedStep(float seconds) {
  // A zero, negative or NaN step returns at once, keeping the gathered forces and the step count.
  state_->step(seconds);
}

int64_t PhysicsWorld::stepCount() const {
  return state_->steps;
}

}  // namespace engine
