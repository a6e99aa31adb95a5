/*
 * Keeps a body's settings and summed forces in its own fields, while pose and velocity live in the
 * Bullet body once the component has joined its scene's world. Enabling joins that world, and
 * disabling, destroying or deleting leaves it. In between, reads and writes of velocity go to the
 * simulated body, and otherwise to the stored fields. Forces and torques only add up here and move
 * nothing by themselves.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::ours;

namespace {
/// The simulated body behind `body` in `world`, or null outside one.
btRigidBody* simulated(PhysicsWorld* world, const RigidBody& body) {
  // A null world gives a null state, so callers need no check of their own before falling back to
  // the stored values or the transform.
  PhysicsWorld::State* state = PhysicsWorld::State::of(world);
  auto* record = state ? state->recordOf(body) : nullptr;
  return record ? record->body.get() : nullptr;
}
}  // namespace

RigidBody::~RigidBody() {
  if (world_) world_->state_->leave(*this);
}

void RigidBody::onEnable() {
  world_ = &PhysicsWorld::of(engine().scene());
  world_->state_->join(*this);
}

// Clearing `world_` makes a repeated call harmless: `onDestroy` after a disable, or the destructor
// after either, finds no world and leaves nothing twice.
void RigidBody::onDisable() {
  if (!world_) return;
  world_->state_->leave(*this);
  world_ = nullptr;
}

void RigidBody::onDestroy() {
  onDisable();
}

void RigidBody::setMass(float kilograms) {
  // Kept above zero because Bullet takes a mass of 0 to mean a static body.
  mass_ = std::max(kilograms, 1e-4f);
  if (world_) world_->state_->bodyMassChanged(*this);
}

void RigidBody::setDrag(float perSecond) {
  drag_ = std::max(perSecond, 0.f);
}

void RigidBody::setAngularDrag(float perSecond) {
  angularDrag_ = std::max(perSecond, 0.f);
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (kinematic) velocity_ = angularVelocity_ = Vector3::zero();
  if (world_) world_->state_->bodyKinematicChanged(*this);
}

Vector3 RigidBody::velocity() const {
  if (kinematic_) return Vector3::zero();
  if (btRigidBody* b = simulated(world_, *this)) return ours(b->getLinearVelocity());
  return velocity_;
}

void RigidBody::setVelocity(Vector3 metresPerSecond) {
  if (kinematic_) return;
  if (btRigidBody* b = simulated(world_, *this))
    b->setLinearVelocity(bt(metresPerSecond));
  else
    velocity_ = metresPerSecond;
}

Vector3 RigidBody::angularVelocity() const {
  if (kinematic_) return Vector3::zero();
  if (btRigidBody* b = simulated(world_, *this)) return ours(b->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 radiansPerSecond) {
  if (kinematic_) return;
  if (btRigidBody* b = simulated(world_, *this))
    b->setAngularVelocity(bt(radiansPerSecond));
  else
    angularVelocity_ = radiansPerSecond;
}

Vector3 RigidBody::pointVelocity(Vector3 worldPoint) const {
  // v + ω × r, with r from the centre of mass: spinning at (0, 2, 0) rad/s, a point 3 m along x
  // adds (0, 0, -6) m/s.
  return velocity() + cross(angularVelocity(), worldPoint - position());
}

Vector3 RigidBody::position() const {
  if (btRigidBody* b = simulated(world_, *this)) return ours(b->getWorldTransform().getOrigin());
  return transform().position();
}

void RigidBody::setPosition(Vector3 world) {
  // The transform is written first, since the call to the world passes no pose.
  transform().setPosition(world);
  if (world_) world_->state_->bodyTeleported(*this);
}

Quaternion RigidBody::rotation() const {
  if (btRigidBody* b = simulated(world_, *this)) return ours(b->getWorldTransform().getRotation());
  return transform().rotation();
}

void RigidBody::setRotation(Quaternion world) {
  transform().setRotation(world.normalized());
  if (world_) world_->state_->bodyTeleported(*this);
}

void RigidBody::addForce(Vector3 force) {
  force_ += force;
}

void RigidBody::addTorque(Vector3 torque) {
  torque_ += torque;
}

void RigidBody::addRelativeForce(Vector3 localForce) {
  // Turned by the rotation at this moment; a later turn before the step does not redirect it.
  force_ += rotation() * localForce;
}

void RigidBody::addRelativeTorque(Vector3 localTorque) {
  torque_ += rotation() * localTorque;
}

void RigidBody::addForceAtPosition(Vector3 force, Vector3 worldPoint) {
  force_ += force;
  // The lever arm uses the position now: 10 N along z, applied 2 m along x, adds a torque of (0,
  // -20, 0) N·m.
  torque_ += cross(worldPoint - position(), force);
}

Vector3 RigidBody::inertiaTensor() const {
  // Pending shape changes are applied first, or the inertia read could be that of the old shape.
  if (world_) world_->state_->flush();
  if (btRigidBody* b = simulated(world_, *this)) return ours(b->getLocalInertia());
  return Vector3::one() * (PhysicsWorld::State::kShapelessInertia * mass_);
}

}  // namespace engine
