// Noticing what scene code moved since the last step, and writing the bodies' poses back to
// their objects after it.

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
    chain.push_back({o, o->parent(), t.changes()});
  }
}

Vector3 PhysicsWorld::State::worldScale(const SceneObject& object) {
  Vector3 s = Vector3::one();
  for (const SceneObject* o = &object; o; o = o->parent())
    s = scale(s, o->transform().localScale());
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

void PhysicsWorld::State::rebuildWatch() {
  watchLinks.clear();
  watchList.clear();
  staticTriggers.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    const ColliderRecord& c = colliders.at(i);
    if (!c.component || !c.shape) continue;
    watchList.push_back({colliders.slotAt(i), static_cast<uint32_t>(watchLinks.size()),
                         static_cast<uint32_t>(c.chain.size())});
    watchLinks.insert(watchLinks.end(), c.chain.begin(), c.chain.end());
    if (c.trigger && !bodies.live(c.body)) staticTriggers.push_back(colliders.slotAt(i));
  }
  watchDirty = false;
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
    snapshot(object, &bodyObject, record.chain);
  } else {
    snapshot(object, nullptr, record.chain);
  }
  record.pose = pose;
  watchDirty = true;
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
  if (watchDirty) rebuildWatch();
  bool rebuilt = false;
  for (const Watch& w : watchList) {
    const Link* links = watchLinks.data() + w.first;
    if (unchanged(links, w.count)) continue;
    ColliderRecord* record = colliders.find(w.slot);
    if (!record || !record->component || !record->shape) continue;
    bool reparented = false;
    for (uint32_t k = 0; k < w.count; ++k)
      if (links[k].object->parent() != links[k].parent) reparented = true;
    if (reparented) {
      record->resolved = false;  // it may belong to another body now
      record->dirty = true;
      pending = true;
      rebuilt = true;
      continue;
    }
    refreshPose(w.slot);
    // An object that keeps moving (a spinning sign, say) updates its entry in place.
    if (record->shape && record->chain.size() == w.count)
      std::copy(record->chain.begin(), record->chain.end(), watchLinks.begin() + w.first);
    else
      rebuilt = true;
  }
  watchDirty = rebuilt || pending;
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
