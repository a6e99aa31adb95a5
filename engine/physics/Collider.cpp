/*
 * Ties a collider to its scene's physics world: enabling joins it, disabling or destroying leaves
 * it. `world_` is set only in between, so setters called outside a world just store their value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

Collider::~Collider() {
  // Covers deletion while still joined; after onDisable() `world_` is null and nothing is left
  // twice.
  if (world_) world_->state_->leave(*this);
}

void Collider::onEnable() {
  world_ = &PhysicsWorld::of(engine().scene());
  world_->state_->join(*this);
}

void Collider::onDisable() {
  if (!world_) return;
  world_->state_->leave(*this);
  world_ = nullptr;
}

void Collider::onDestroy() {
  onDisable();
}

void Collider::setCenter(Vector3 local) {
  center_ = local;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  // Setting the same value again reports no shape change.
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setLayer(int layer) {
  // Unlike the other setters this reports no shape change; 40 is stored as 31.
  layer_ = std::clamp(layer, 0, 31);
}

void Collider::setFriction(float coefficient) {
  friction_ = std::max(coefficient, 0.f);
  shapeChanged();
}

RigidBody* Collider::attachedBody() const {
  if (!world_) return nullptr;
  auto& state = *world_->state_;
  state.flush();
  const auto* record = state.recordOf(*this);
  return record ? state.bodyComponent(record->body) : nullptr;
}

void Collider::objectMoved(bool reparented) {
  if (world_) world_->state_->colliderMoved(*this, reparented);
}

void Collider::shapeChanged() {
  if (world_) world_->state_->colliderChanged(*this);
}

}  // namespace engine
