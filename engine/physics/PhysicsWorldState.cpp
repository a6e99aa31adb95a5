#include "engine/physics/PhysicsWorldState.h"

#include "engine/physics/BulletMath.h"

namespace engine {

using detail::bt;
using detail::ours;
using detail::Pose;

// ---------------------------------------------------------------------------------------------
// Set-up.

btDefaultCollisionConstructionInfo PhysicsWorld::State::poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

PhysicsWorld::State::State(PhysicsSettings s) : settings(s) {
  world.setGravity(bt(settings.gravity));
  // Static colliders never move on their own; those that scene code moves are refreshed one by
  // one, which spares Bullet a pass over every static box each step.
  world.setForceUpdateAllAabbs(false);
  groupFirst.bodies = configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE,
                                                                    COMPOUND_SHAPE_PROXYTYPE);
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                         &groupFirst);
  current.reserve(32);
  previous.reserve(32);
  moved.reserve(64);
  events.reserve(64);
}

PhysicsWorld::State::~State() {
  // Objects kept across scenes can outlive their scene's world: they drop out of physics.
  auto forget = [](auto& table, auto&& dropFromBullet) {
    for (auto& record : table) {
      if (!record.component) continue;
      dropFromBullet(record);
      record.component->world_ = nullptr;
      record.component->slot_ = {};
    }
  };
  forget(bodies, [&](BodyRecord& record) {
    if (record.inWorld) world.removeRigidBody(record.body.get());
    record.component->object().removeMoveBoundary();
  });
  forget(colliders, [&](ColliderRecord& record) {
    if (record.object) removeStaticObject(*record.object);
    unwatch(*record.component);
  });
  forget(wheels, [](WheelRecord&) {});
  for (StaticGroup& g : groups)
    if (g.inWorld) removeStaticObject(*g.object);
}

// ---------------------------------------------------------------------------------------------
// Registration.

void PhysicsWorld::State::joined(RigidBody& component, BodySlot slot, BodyRecord& record) {
  record.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(component.mass_, nullptr, record.compound.get(),
                                                btVector3(1, 1, 1) * kShapelessInertia);
  info.m_linearDamping = 0;  // the drag law is applied by the world, not by Bullet
  info.m_angularDamping = 0;
  info.m_friction = 0.5f;
  record.body = std::make_unique<btRigidBody>(info);
  record.body->setUserIndex(static_cast<int>(slot.index));
  record.body->setUserIndex2(static_cast<int>(Owner::Body));
  record.body->setUserIndex3(static_cast<int>(slot.generation));
  // The angular velocity changes only by torque and contacts, as the flight model expects.
  record.body->setFlags(0);

  const Transform& t = component.transform();
  placeBody(record, {t.position(), t.rotation()});
  snapshot(component.object(), nullptr, record.chain);
  record.kinematic = component.kinematic_;
  if (!record.kinematic) {
    record.body->setLinearVelocity(bt(component.velocity_));
    record.body->setAngularVelocity(bt(component.angularVelocity_));
  }
  component.force_ = component.torque_ = Vector3::zero();
  record.shapeDirty = true;
  resolveAll = true;  // colliders below it may have been static or another body's
  // Its colliders measure their poses from it: moving it or what is above it moves them along.
  component.object().addMoveBoundary();
}

void PhysicsWorld::State::leaving(RigidBody& component, BodySlot slot, BodyRecord& record) {
  component.object().removeMoveBoundary();
  leaveWorld(record);
  if (!record.kinematic) {
    component.velocity_ = ours(record.body->getLinearVelocity());
    component.angularVelocity_ = ours(record.body->getAngularVelocity());
  }
  for (ColliderRecord& c : colliders) {
    if (!c.component || c.body != slot) continue;
    if (c.inCompound) record.compound->removeChildShape(c.shape.get());
    c.inCompound = false;
    c.body = {};
    c.resolved = false;
    c.dirty = true;
  }
  for (WheelRecord& w : wheels)
    if (w.component && w.body == slot) {
      w.body = {};
      w.resolved = false;
    }
  pending = true;
}

void PhysicsWorld::State::joined(Collider& component, ColliderSlot, ColliderRecord&) {
  component.object().addMoveWatch(component);
}

void PhysicsWorld::State::leaving(Collider& component, ColliderSlot slot, ColliderRecord&) {
  unwatch(component);
  detachCollider(slot);
}

void PhysicsWorld::State::unwatch(Collider& component) {
  MoveWatch& watch = component;
  if (SceneObject* object = watch.watched()) object->removeMoveWatch(watch);
}

void PhysicsWorld::State::leaving(WheelCollider& component, WheelSlot, WheelRecord&) {
  component.grounded_ = false;
  component.suspensionForce_ = component.compression_ = 0;
  component.groundObject_ = nullptr;
}

void PhysicsWorld::State::colliderChanged(const Collider& component) {
  ColliderRecord* record = recordOf(component);
  if (!record) return;
  record->dirty = true;
  pending = true;
}

void PhysicsWorld::State::bodyMassChanged(RigidBody& component) {
  BodyRecord* record = recordOf(component);
  if (record && !record->kinematic) updateMass(*record);
}

void PhysicsWorld::State::bodyKinematicChanged(RigidBody& component) {
  BodyRecord* record = recordOf(component);
  if (!record || record->kinematic == component.kinematic_) return;
  // The broadphase keeps a body's filter from when it was added: switching needs a re-add.
  leaveWorld(*record);
  record->kinematic = component.kinematic_;
  btRigidBody& body = *record->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // From here the body's motion is measured against where it stands now.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.clearForces();
  enterWorld(*record);
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date with the components.

void PhysicsWorld::State::flush() {
  if (!pending) return;
  pending = false;
  for (size_t i = 0; i < colliders.size(); ++i) {
    const ColliderRecord& c = colliders.at(i);
    if (c.component && (resolveAll || !c.resolved)) resolve(colliders.slotAt(i));
  }
  for (WheelRecord& w : wheels) {
    if (!w.component || (w.resolved && !resolveAll)) continue;
    w.body = bodyAbove(w.component->object());
    w.resolved = true;
  }
  resolveAll = false;
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders.at(i).component && colliders.at(i).dirty) buildShape(colliders.slotAt(i));
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies.at(i).component && bodies.at(i).shapeDirty) rebuildCompound(bodies.slotAt(i));
  pending = false;
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::State::applyForces(float dt) {
  btVector3 gravity = bt(settings.gravity);
  for (BodyRecord& record : bodies) {
    if (!record.component || !record.inWorld) continue;
    RigidBody& rb = *record.component;
    record.velocityBefore = record.body->getLinearVelocity();
    record.angularBefore = record.body->getAngularVelocity();
    if (!record.kinematic) {
      // v ← (v + a·dt) / (1 + drag·dt): scaling the start velocity and every acceleration of
      // the step by the same factor gives exactly that out of Bullet's v + a·dt.
      float k = 1.f / (1.f + rb.drag_ * dt);
      float ka = 1.f / (1.f + rb.angularDrag_ * dt);
      btRigidBody& b = *record.body;
      b.setLinearVelocity(b.getLinearVelocity() * k);
      b.setAngularVelocity(b.getAngularVelocity() * ka);
      b.applyCentralForce(bt(rb.force_) * k);
      b.applyTorque(bt(rb.torque_) * ka);
      b.setGravity(rb.useGravity_ ? gravity * k : btVector3(0, 0, 0));
    }
    rb.force_ = rb.torque_ = Vector3::zero();
  }
}

void PhysicsWorld::State::step(float dt) {
  if (!(dt > 0)) return;
  flush();
  syncFromScene();
  runWheels(dt);
  applyForces(dt);
  // Exactly one internal step of dt: with no substeps Bullet takes the step as given.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  writeBack();
  collectTouches();
  deliver();
}

}  // namespace engine
