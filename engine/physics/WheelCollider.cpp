/*
 * Joins a wheel to its scene's physics world on enable and takes it out on disable, destroy or
 * destruction, with `world_` marking membership.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

WheelCollider::~WheelCollider() {
  if (world_) world_->state_->leave(*this);
}

void WheelCollider::onEnable() {
  world_ = &PhysicsWorld::of(engine().scene());
  world_->state_->join(*this);
}

void WheelCollider::onDisable() {
  if (!world_) return;
  world_->state_->leave(*this);
  world_ = nullptr;
}

// After an earlier disable `world_` is null, so the wheel doesn't leave twice.
void WheelCollider::onDestroy() {
  onDisable();
}

RigidBody* WheelCollider::attachedBody() const {
  if (!world_) return nullptr;
  auto& state = *world_->state_;
  state.flush();
  const auto* record = state.recordOf(*this);
  return record ? state.bodyComponent(record->body) : nullptr;
}

}  // namespace engine
