#include "engine/physics/WheelCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

WheelCollider::~WheelCollider() {
  if (world_) world_->state_->removeWheel(*this);
}

void WheelCollider::onEnable() {
  world_ = &PhysicsWorld::of(engine().scene());
  world_->state_->addWheel(*this);
}

void WheelCollider::onDisable() {
  if (!world_) return;
  world_->state_->removeWheel(*this);
  world_ = nullptr;
}

void WheelCollider::onDestroy() {
  onDisable();
}

RigidBody* WheelCollider::attachedBody() const {
  if (!world_) return nullptr;
  auto& state = *world_->state_;
  state.flush();
  int body = state.wheels[static_cast<size_t>(slot_)].body;
  return body >= 0 ? state.bodies[static_cast<size_t>(body)].component : nullptr;
}

}  // namespace engine
