// Noticing what scene code moved since the last step, and writing the bodies' poses back to
// their objects after it. Colliders hear of their moves from their objects (each watches its
// own) and wait in a list for the step; bodies, a handful, are looked at every step.

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::Pose;

void PhysicsWorld::State::snapshot(const SceneObject& from, const SceneObject* stopAt,
                                   Chain& chain) {
  chain.clear();
  for (const SceneObject* o = &from; o && o != stopAt; o = o->parent()) {
    const Transform& t = o->transform();
    chain.push_back({o, o->life(), o->parent(), t.changes()});
  }
}

Vector3 PhysicsWorld::State::worldScale(const SceneObject& object) {
  Vector3 s = object.transform().lossyScale();
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

void PhysicsWorld::State::colliderMoved(const Collider& component, bool reparented) {
  ColliderRecord* record = recordOf(component);
  if (!record) return;
  if (!record->moved) moved.push_back(component.slot_);
  record->moved = true;
  record->reparented = record->reparented || reparented;
}

void PhysicsWorld::State::computePose(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  Collider& c = *record.component;
  SceneObject& object = c.object();
  const Transform& t = object.transform();
  Vector3 s = worldScale(object);
  record.scale = s;
  Pose objectPose{t.position(), t.rotation()};
  Pose pose{apply(objectPose, scale(s, c.center_)), objectPose.rotation};
  if (const BodyRecord* body = bodies.find(record.body)) {
    const SceneObject& bodyObject = body->component->object();
    Pose bodyWorld{bodyObject.transform().position(), bodyObject.transform().rotation()};
    Quaternion inverse = bodyWorld.rotation.inverse();
    pose = {inverse * (pose.position - bodyWorld.position), (inverse * pose.rotation).normalized()};
  }
  record.pose = pose;
  // Taken as things stand now: what moved before this no longer waits.
  record.moved = record.reparented = false;
}

void PhysicsWorld::State::refreshPose(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  Vector3 oldScale = record.scale;
  computePose(slot);
  if (!(record.scale == oldScale)) {
    record.dirty = true;  // a new size needs a new shape
    pending = true;
    return;
  }
  BodyRecord* body = bodies.find(record.body);
  if (!body) {
    placeStatic(slot);
    return;
  }
  if (record.inCompound && record.childIndex >= 0) {
    body->compound->updateChildTransform(record.childIndex, bt(record.pose), true);
    if (!body->kinematic) updateMass(*body);
    updateBounds(*body);
  }
}

void PhysicsWorld::State::bodyTeleported(RigidBody& component) {
  BodyRecord* record = recordOf(component);
  if (!record) return;
  const Transform& t = component.transform();
  Pose pose{t.position(), t.rotation()};
  if (record->kinematic) {
    record->body->setWorldTransform(bt(pose));  // it moves there over the next step
    updateBounds(*record);
  } else {
    placeBody(*record, pose);
  }
  snapshot(component.object(), nullptr, record->chain);
}

void PhysicsWorld::State::syncFromScene() {
  for (BodyRecord& record : bodies) {
    if (!record.component || !record.inWorld) continue;
    const Transform& t = record.component->transform();
    if (record.kinematic) {
      // Bullet turns the move since the last step into the body's velocity.
      record.body->setWorldTransform(bt(Pose{t.position(), t.rotation()}));
      updateBounds(record);
    } else if (!unchanged(record.chain)) {
      placeBody(record, {t.position(), t.rotation()});
      snapshot(record.component->object(), nullptr, record.chain);
    }
  }
  if (!moved.empty()) {
    // In the table's order, the order Bullet is told of static moves in whatever moved first.
    std::sort(moved.begin(), moved.end(),
              [](ColliderSlot a, ColliderSlot b) { return a.index < b.index; });
    for (ColliderSlot slot : moved) {
      ColliderRecord* record = colliders.find(slot);
      if (!record || !record->moved) continue;
      bool reparented = record->reparented;
      record->moved = record->reparented = false;
      if (!record->component || !record->shape) continue;
      if (reparented) {
        record->resolved = false;  // it may belong to another body now
        record->dirty = true;
        pending = true;
        continue;
      }
      refreshPose(slot);
    }
    moved.clear();
  }
  flush();
}

void PhysicsWorld::State::writeBack() {
  for (BodyRecord& record : bodies) {
    if (!record.component || !record.inWorld || record.kinematic) continue;
    Transform& t = record.component->transform();
    Pose pose = bodyPose(record);
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    snapshot(record.component->object(), nullptr, record.chain);
    updateBounds(record);
  }
}

}  // namespace engine
