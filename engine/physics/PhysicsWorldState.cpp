#include "engine/physics/PhysicsWorldState.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

using detail::Pose;
using detail::WorldShape;

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
btTransform bt(const Pose& p) {
  return btTransform(bt(p.rotation), bt(p.position));
}
Vector3 ours(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quaternion ours(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
Pose ours(const btTransform& t) {
  return {ours(t.getOrigin()), ours(t.getRotation())};
}

Vector3 absolute(Vector3 v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
float largest(Vector3 v) {
  return std::max({v.x, v.y, v.z});
}

// Far enough for any flight range; Bullet's broadphase needs a finite ray.
constexpr float kFarRay = 1e6f;
// A body with no solid shape gets the inertia of a unit sphere of its mass.
constexpr float kShapelessInertia = 0.1f;

bool lives(const std::weak_ptr<Tracked::Life>& life) {
  auto locked = life.lock();
  return locked && locked->alive;
}

const char* nameOf(PhysicsWorld::State::Report report) {
  using Report = PhysicsWorld::State::Report;
  switch (report) {
    case Report::Enter:
      return "onTriggerEnter";
    case Report::Stay:
      return "onTriggerStay";
    case Report::Exit:
      return "onTriggerExit";
    case Report::Begin:
      return "onCollisionBegin";
    case Report::Continue:
      return "onCollisionContinue";
    case Report::End:
      return "onCollisionEnd";
  }
  return "";
}

std::atomic<int64_t> gSimulationAllocations{0};

void* countedAllocate(size_t size) {
  gSimulationAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void countedFree(void* block) {
  std::free(block);
}

template <class Record>
int takeSlot(std::vector<Record>& records, std::vector<int>& free) {
  if (!free.empty()) {
    int slot = free.back();
    free.pop_back();
    return slot;
  }
  records.emplace_back();
  return static_cast<int>(records.size()) - 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up.

int64_t PhysicsWorld::State::allocationCount() {
  return gSimulationAllocations.load(std::memory_order_relaxed);
}

// Bullet's allocator is routed through a counter before the first world allocates anything;
// blocks allocated earlier elsewhere would be freed with the same `free`, so the switch is safe.
static const bool kCountingInstalled = [] {
  btAlignedAllocSetCustom(countedAllocate, countedFree);
  return true;
}();

PhysicsWorld::State::State(PhysicsSettings s) : settings(s) {
  (void)kCountingInstalled;
  world.setGravity(bt(settings.gravity));
  // Static colliders never move on their own; those that scene code moves are refreshed one by
  // one, which spares Bullet a pass over every static box each step.
  world.setForceUpdateAllAabbs(false);
  current.reserve(32);
  previous.reserve(32);
  events.reserve(64);
}

PhysicsWorld::State::~State() {
  // Objects kept across scenes can outlive their scene's world: they drop out of physics.
  for (auto& record : bodies) {
    if (!record.component) continue;
    if (record.inWorld) world.removeRigidBody(record.body.get());
    record.component->world_ = nullptr;
    record.component->slot_ = -1;
  }
  for (auto& record : colliders) {
    if (!record.component) continue;
    if (record.object) world.removeCollisionObject(record.object.get());
    record.component->world_ = nullptr;
    record.component->slot_ = -1;
  }
  for (auto& record : wheels) {
    if (!record.component) continue;
    record.component->world_ = nullptr;
    record.component->slot_ = -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Poses and chains.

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
  return absolute(s);
}

Pose PhysicsWorld::State::bodyPose(const BodyRecord& record) const {
  return ours(record.body->getWorldTransform());
}

void PhysicsWorld::State::placeBody(BodyRecord& record, const Pose& pose) {
  btTransform t = bt(pose);
  record.body->setWorldTransform(t);
  record.body->setInterpolationWorldTransform(t);
  updateBounds(record);
}

void PhysicsWorld::State::updateBounds(BodyRecord& record) {
  btVector3 lo, hi;
  record.compound->getAabb(record.body->getWorldTransform(), lo, hi);
  record.bounds = {ours(lo), ours(hi)};
}

void PhysicsWorld::State::rebuildWatch() {
  watchLinks.clear();
  watchList.clear();
  staticTriggers.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    const ColliderRecord& c = colliders[i];
    if (!c.component || !c.shape) continue;
    watchList.push_back({static_cast<int>(i), static_cast<uint32_t>(watchLinks.size()),
                         static_cast<uint32_t>(c.chain.size())});
    watchLinks.insert(watchLinks.end(), c.chain.begin(), c.chain.end());
    if (c.trigger && c.body < 0) staticTriggers.push_back(static_cast<int>(i));
  }
  watchDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Bodies.

void PhysicsWorld::State::addBody(RigidBody& component) {
  int slot = takeSlot(bodies, freeBodies);
  BodyRecord& record = bodies[static_cast<size_t>(slot)];
  record = BodyRecord{};
  record.component = &component;
  component.slot_ = slot;

  record.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(component.mass_, nullptr, record.compound.get(),
                                                btVector3(1, 1, 1) * kShapelessInertia);
  info.m_linearDamping = 0;  // the drag law is applied by the world, not by Bullet
  info.m_angularDamping = 0;
  info.m_friction = 0.5f;
  record.body = std::make_unique<btRigidBody>(info);
  record.body->setUserIndex(slot);
  record.body->setUserIndex2(static_cast<int>(Owner::Body));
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
  pending = true;
  resolveAll = true;  // colliders below it may have been static or another body's
}

void PhysicsWorld::State::removeBody(RigidBody& component) {
  int slot = component.slot_;
  if (slot < 0) return;
  BodyRecord& record = bodies[static_cast<size_t>(slot)];
  leaveWorld(record);
  if (!record.kinematic) {
    component.velocity_ = ours(record.body->getLinearVelocity());
    component.angularVelocity_ = ours(record.body->getAngularVelocity());
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderRecord& c = colliders[i];
    if (!c.component || c.body != slot) continue;
    if (c.inCompound) record.compound->removeChildShape(c.shape.get());
    c.inCompound = false;
    c.body = -1;
    c.resolved = false;
    c.dirty = true;
  }
  for (auto& w : wheels)
    if (w.component && w.body == slot) {
      w.body = -1;
      w.resolved = false;
    }
  record = BodyRecord{};
  freeBodies.push_back(slot);
  component.slot_ = -1;
  pending = true;
}

void PhysicsWorld::State::updateMass(BodyRecord& record) {
  btRigidBody& body = *record.body;
  if (record.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    float mass = record.component->mass_;
    btVector3 inertia = btVector3(1, 1, 1) * (kShapelessInertia * mass);
    if (record.compound->getNumChildShapes() > 0)
      record.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
}

void PhysicsWorld::State::enterWorld(BodyRecord& record) {
  if (record.inWorld) return;
  btRigidBody& body = *record.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (record.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  updateMass(record);
  // setMassProps marks a massless body static; a kinematic body must stay a moving one, or
  // Bullet would neither track its motion nor let it push bodies aside.
  body.setCollisionFlags(flags);
  int group = record.kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
  int mask = record.kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                              : btBroadphaseProxy::AllFilter;
  if (record.solids.empty()) mask = 0;  // a body without a shape touches nothing
  world.addRigidBody(&body, group, mask);
  body.forceActivationState(DISABLE_DEACTIVATION);
  record.inWorld = true;
}

void PhysicsWorld::State::leaveWorld(BodyRecord& record) {
  if (!record.inWorld) return;
  world.removeRigidBody(record.body.get());
  record.inWorld = false;
}

void PhysicsWorld::State::bodyMassChanged(RigidBody& component) {
  if (component.slot_ < 0) return;
  BodyRecord& record = bodyOf(component);
  if (!record.kinematic) updateMass(record);
}

void PhysicsWorld::State::bodyKinematicChanged(RigidBody& component) {
  if (component.slot_ < 0) return;
  BodyRecord& record = bodyOf(component);
  if (record.kinematic == component.kinematic_) return;
  // The broadphase keeps a body's filter from when it was added: switching needs a re-add.
  leaveWorld(record);
  record.kinematic = component.kinematic_;
  btRigidBody& body = *record.body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // From here the body's motion is measured against where it stands now.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.clearForces();
  enterWorld(record);
}

void PhysicsWorld::State::bodyTeleported(RigidBody& component) {
  if (component.slot_ < 0) return;
  BodyRecord& record = bodyOf(component);
  const Transform& t = component.transform();
  Pose pose{t.position(), t.rotation()};
  if (record.kinematic) {
    record.body->setWorldTransform(bt(pose));  // it moves there over the next step
    updateBounds(record);
  } else {
    placeBody(record, pose);
  }
  snapshot(component.object(), nullptr, record.chain);
}

void PhysicsWorld::State::rebuildCompound(int slot) {
  BodyRecord& record = bodies[static_cast<size_t>(slot)];
  leaveWorld(record);
  btCompoundShape& compound = *record.compound;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  record.solids.clear();
  record.triggers.clear();
  float friction = 0;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderRecord& c = colliders[i];
    if (!c.component || c.body != slot || !c.shape) continue;
    if (c.trigger) {
      record.triggers.push_back(static_cast<int>(i));
      continue;
    }
    ColliderShape kind = c.component->shape();
    if (kind == ColliderShape::Plane || kind == ColliderShape::HeightField) continue;
    c.childIndex = compound.getNumChildShapes();
    compound.addChildShape(bt(c.pose), c.shape.get());
    c.inCompound = true;
    record.solids.push_back(static_cast<int>(i));
    friction = std::max(friction, c.component->friction_);
  }
  record.body->setFriction(record.solids.empty() ? 0.5f : friction);
  record.shapeDirty = false;
  enterWorld(record);
  updateBounds(record);
}

// ---------------------------------------------------------------------------------------------
// Colliders.

void PhysicsWorld::State::addCollider(Collider& component) {
  int slot = takeSlot(colliders, freeColliders);
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  record = ColliderRecord{};
  record.component = &component;
  component.slot_ = slot;
  pending = true;
}

void PhysicsWorld::State::removeCollider(Collider& component) {
  int slot = component.slot_;
  if (slot < 0) return;
  detachCollider(slot);
  colliders[static_cast<size_t>(slot)] = ColliderRecord{};
  freeColliders.push_back(slot);
  component.slot_ = -1;
}

void PhysicsWorld::State::colliderChanged(const Collider& component) {
  if (component.slot_ < 0) return;
  colliders[static_cast<size_t>(component.slot_)].dirty = true;
  pending = true;
}

void PhysicsWorld::State::resolve(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  int found = -1;
  for (const SceneObject* o = &record.component->object(); o && found < 0; o = o->parent()) {
    RigidBody* body = o->getComponent<RigidBody>();
    if (body && body->slot_ >= 0 && bodies[static_cast<size_t>(body->slot_)].component == body)
      found = body->slot_;
  }
  if (found != record.body || !record.shape) {
    detachCollider(slot);
    record.body = found;
    record.dirty = true;
  }
  record.resolved = true;
}

void PhysicsWorld::State::detachCollider(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  if (record.object) {
    world.removeCollisionObject(record.object.get());
    record.object.reset();
  }
  if (record.body >= 0) {
    BodyRecord& body = bodies[static_cast<size_t>(record.body)];
    // The compound must let go of the shape before the shape goes.
    if (record.inCompound && body.compound) body.compound->removeChildShape(record.shape.get());
    body.shapeDirty = true;
    pending = true;
  }
  record.inCompound = false;
  record.shape.reset();
  watchDirty = true;
}

void PhysicsWorld::State::computePose(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  Collider& c = *record.component;
  SceneObject& object = c.object();
  const Transform& t = object.transform();
  Vector3 s = worldScale(object);
  record.scale = s;
  Pose objectPose{t.position(), t.rotation()};
  Pose pose{apply(objectPose, scale(s, c.center_)), objectPose.rotation};
  if (record.body >= 0) {
    const SceneObject& bodyObject = bodies[static_cast<size_t>(record.body)].component->object();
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

void PhysicsWorld::State::refreshPose(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  Vector3 oldScale = record.scale;
  computePose(slot);
  if (!(record.scale == oldScale)) {
    record.dirty = true;  // a new size needs a new shape
    pending = true;
    return;
  }
  if (record.body < 0) {
    placeStatic(slot);
    return;
  }
  BodyRecord& body = bodies[static_cast<size_t>(record.body)];
  if (record.inCompound && record.childIndex >= 0) {
    body.compound->updateChildTransform(record.childIndex, bt(record.pose), true);
    if (!body.kinematic) updateMass(body);
    updateBounds(body);
  }
}

void PhysicsWorld::State::buildShape(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  detachCollider(slot);
  Collider& c = *record.component;
  computePose(slot);
  Vector3 s = record.scale;
  record.trigger = c.trigger_;

  WorldShape& local = record.local;
  local = WorldShape{};
  local.kind = c.shape();
  switch (c.shape()) {
    case ColliderShape::Box: {
      Vector3 half = scale(static_cast<BoxCollider&>(c).size(), s) * 0.5f;
      half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
      local.half = half;
      auto box = std::make_unique<btBoxShape>(bt(half));
      // Bullet keeps its margin inside the box; thin boxes need a thinner one.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      record.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      float r = std::max(static_cast<SphereCollider&>(c).radius() * largest(s), 1e-4f);
      local.radius = r;
      record.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Capsule: {
      auto& capsule = static_cast<CapsuleCollider&>(c);
      int axis = static_cast<int>(capsule.axis());
      float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float across =
          axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(capsule.radius() * across, 1e-4f);
      float halfLength = std::max(capsule.height() * 0.5f * along, r);
      float core = halfLength - r;
      Vector3 tip =
          axis == 0 ? Vector3{core, 0, 0} : (axis == 1 ? Vector3{0, core, 0} : Vector3{0, 0, core});
      local.radius = r;
      local.a = -tip;
      local.b = tip;
      if (axis == 0)
        record.shape = std::make_unique<btCapsuleShapeX>(r, 2 * core);
      else if (axis == 1)
        record.shape = std::make_unique<btCapsuleShape>(r, 2 * core);
      else
        record.shape = std::make_unique<btCapsuleShapeZ>(r, 2 * core);
      break;
    }
    case ColliderShape::Plane:
      record.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      break;
    case ColliderShape::HeightField: {
      auto& field = static_cast<HeightFieldCollider&>(c);
      if (record.trigger) {
        c.engine().log().error(fmt::format(
            "{}: a height field cannot be a trigger; it is used as solid ground", c.describe()));
        record.trigger = false;
      }
      auto heights = field.heights();
      if (field.columns() < 2 || field.rows() < 2) break;
      record.heights.assign(heights.begin(), heights.end());
      // The samples' buffer stays put when the record moves, so the grid may point into it.
      record.grid = {
          record.heights.data(), field.columns(), field.rows(), field.cellSize() * s.x, s.y,
          field.cellSize() * s.z};
      auto [low, high] = std::minmax_element(record.heights.begin(), record.heights.end());
      auto shape = std::make_unique<btHeightfieldTerrainShape>(
          field.columns(), field.rows(), record.heights.data(), *low, *high, 1, false);
      shape->setLocalScaling(btVector3(record.grid.cellX, record.grid.scaleY, record.grid.cellZ));
      record.shape = std::move(shape);
      break;
    }
  }
  record.dirty = false;
  if (!record.shape) return;
  if (record.body >= 0) {
    bodies[static_cast<size_t>(record.body)].shapeDirty = true;
    pending = true;
  } else {
    placeStatic(slot);
    if (!record.trigger) attachStatic(slot);
  }
}

void PhysicsWorld::State::attachStatic(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserIndex(slot);
  object->setUserIndex2(static_cast<int>(Owner::Static));
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  object->setFriction(record.component->friction_);
  object->setRestitution(0);
  record.object = std::move(object);
  placeStatic(slot);
  world.addCollisionObject(record.object.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  // Asleep, Bullet leaves the object's bounds alone each step; the world refreshes them itself
  // when the object moves.
  record.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::State::placeStatic(int slot) {
  ColliderRecord& record = colliders[static_cast<size_t>(slot)];
  record.placed = worldShape(record, nullptr);
  record.placed.grid = nullptr;  // records move when the table grows; see staticShape
  record.worldBounds = detail::bounds(record.placed);
  if (!record.object) return;
  Pose pose = record.pose;
  if (record.component->shape() == ColliderShape::HeightField) {
    // Bullet centres a height field on its bounds; ours starts at its first sample.
    auto [low, high] = std::minmax_element(record.heights.begin(), record.heights.end());
    Vector3 middle{0.5f * static_cast<float>(record.grid.columns - 1) * record.grid.cellX,
                   0.5f * (*low + *high) * record.grid.scaleY,
                   0.5f * static_cast<float>(record.grid.rows - 1) * record.grid.cellZ};
    pose.position = apply(pose, middle);
  }
  record.object->setWorldTransform(bt(pose));
  if (record.object->getBroadphaseHandle()) world.updateSingleAabb(record.object.get());
}

WorldShape PhysicsWorld::State::worldShape(const ColliderRecord& record,
                                           const Pose* ownerPose) const {
  WorldShape shape = record.local;
  shape.pose = ownerPose ? compose(*ownerPose, record.pose) : record.pose;
  if (shape.kind == ColliderShape::Sphere || shape.kind == ColliderShape::Capsule) {
    shape.a = apply(shape.pose, record.local.a);
    shape.b = apply(shape.pose, record.local.b);
  }
  shape.grid = &record.grid;
  return shape;
}

// ---------------------------------------------------------------------------------------------
// Wheels.

void PhysicsWorld::State::addWheel(WheelCollider& component) {
  int slot = takeSlot(wheels, freeWheels);
  WheelRecord& record = wheels[static_cast<size_t>(slot)];
  record = WheelRecord{};
  record.component = &component;
  component.slot_ = slot;
  pending = true;
}

void PhysicsWorld::State::removeWheel(WheelCollider& component) {
  int slot = component.slot_;
  if (slot < 0) return;
  wheels[static_cast<size_t>(slot)] = WheelRecord{};
  freeWheels.push_back(slot);
  component.slot_ = -1;
  component.grounded_ = false;
  component.suspensionForce_ = component.compression_ = 0;
  component.groundObject_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date with the components.

void PhysicsWorld::State::flush() {
  if (!pending) return;
  pending = false;
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i].component && (resolveAll || !colliders[i].resolved))
      resolve(static_cast<int>(i));
  for (auto& w : wheels) {
    if (!w.component || (w.resolved && !resolveAll)) continue;
    w.body = -1;
    for (const SceneObject* o = &w.component->object(); o && w.body < 0; o = o->parent()) {
      RigidBody* body = o->getComponent<RigidBody>();
      if (body && body->slot_ >= 0 && bodies[static_cast<size_t>(body->slot_)].component == body)
        w.body = body->slot_;
    }
    w.resolved = true;
  }
  resolveAll = false;
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i].component && colliders[i].dirty) buildShape(static_cast<int>(i));
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].component && bodies[i].shapeDirty) rebuildCompound(static_cast<int>(i));
  pending = false;
}

void PhysicsWorld::State::syncFromScene() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRecord& record = bodies[i];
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
    ColliderRecord& record = colliders[static_cast<size_t>(w.slot)];
    if (!record.component || !record.shape) continue;
    bool reparented = false;
    for (uint32_t k = 0; k < w.count; ++k)
      if (links[k].object->parent() != links[k].parent) reparented = true;
    if (reparented) {
      record.resolved = false;  // it may belong to another body now
      record.dirty = true;
      pending = true;
      rebuilt = true;
      continue;
    }
    refreshPose(w.slot);
    // An object that keeps moving (a spinning sign, say) updates its entry in place.
    if (record.shape && record.chain.size() == w.count)
      std::copy(record.chain.begin(), record.chain.end(), watchLinks.begin() + w.first);
    else
      rebuilt = true;
  }
  watchDirty = rebuilt || pending;
  flush();
}

void PhysicsWorld::State::runWheels(float dt) {
  for (auto& b : bodies)
    b.groundedWheels = 0;
  for (auto& w : wheels) {
    if (!w.component) continue;
    w.hit = false;
    if (w.body < 0) continue;
    BodyRecord& body = bodies[static_cast<size_t>(w.body)];
    if (!body.inWorld || body.kinematic) continue;
    const WheelCollider& wheel = *w.component;
    const Transform& t = wheel.transform();
    Vector3 mount = t.transformPoint(wheel.center_);
    w.up = t.up();
    w.forward = t.forward();
    w.hit = castRay(mount, -w.up, wheel.suspensionDistance_ + wheel.radius_, kAllLayers, w.body,
                    w.ground);
    if (w.hit) ++body.groundedWheels;
  }

  // Suspension: a spring and damper integrated implicitly, so that stiff settings on a light
  // aircraft stay stable at the physics step; the body's mass is shared by the wheels on the
  // ground. The push is along the ground's normal: a body that sits nose-high on its springs
  // is not driven backwards by its own struts.
  for (auto& w : wheels) {
    if (!w.component) continue;
    WheelCollider& wheel = *w.component;
    wheel.grounded_ = w.hit;
    wheel.suspensionForce_ = wheel.compression_ = 0;
    wheel.groundObject_ = w.hit ? w.ground.object : nullptr;
    w.load = 0;
    if (!w.hit) {
      w.resist = w.lateral = 0;
      continue;
    }
    BodyRecord& body = bodies[static_cast<size_t>(w.body)];
    btRigidBody& b = *body.body;
    w.arm = w.ground.point - ours(b.getCenterOfMassPosition());
    Vector3 v = ours(b.getLinearVelocity()) + cross(ours(b.getAngularVelocity()), w.arm);
    Vector3 n = w.ground.normal;
    float mUp = effectiveMass(body, w.arm, n) / static_cast<float>(body.groundedWheels);
    float length = wheel.suspensionDistance_ + wheel.radius_;
    float compression = std::max(0.f, length - w.ground.distance);
    float kdc = wheel.spring_ * dt + wheel.damper_;
    float load = (wheel.spring_ * compression - kdc * dot(v, n)) / (1 + kdc * dt / mUp);
    w.load = std::max(0.f, load);
    wheel.suspensionForce_ = w.load;
    wheel.compression_ = compression;
    wheel.groundPoint_ = w.ground.point;
  }

  // Grip: the wheels of a body settle their rolling and side forces together by a few rounds
  // of impulses on the body's velocity as this step's other forces, gravity and the suspension
  // will leave it, each impulse within its friction limit. Brakes and side grip then hold
  // against steady pushes instead of creeping.
  for (size_t bi = 0; bi < bodies.size(); ++bi) {
    BodyRecord& body = bodies[bi];
    if (!body.component || !body.inWorld || body.kinematic || body.groundedWheels == 0) continue;
    const RigidBody& rb = *body.component;
    btRigidBody& b = *body.body;
    Vector3 g = rb.useGravity_ ? settings.gravity : Vector3::zero();
    Vector3 v = ours(b.getLinearVelocity()) + (rb.force_ / rb.mass_ + g) * dt;
    Vector3 omega =
        ours(b.getAngularVelocity()) + ours(b.getInvInertiaTensorWorld() * bt(rb.torque_)) * dt;
    auto push = [&](Vector3 arm, Vector3 impulse) {
      v += impulse * b.getInvMass();
      omega += ours(b.getInvInertiaTensorWorld() * bt(cross(arm, impulse)));
    };
    for (auto& w : wheels) {
      if (!w.component || !w.hit || w.body != static_cast<int>(bi)) continue;
      const WheelCollider& wheel = *w.component;
      Vector3 n = w.ground.normal;
      push(w.arm, n * (w.load * dt));
      w.rolling = (w.forward - n * dot(w.forward, n)).normalized();
      w.side = cross(n, w.rolling);
      w.rollingMass = effectiveMass(body, w.arm, w.rolling);
      w.sideMass = effectiveMass(body, w.arm, w.side);
      float grip = wheel.forwardFriction_ * w.load * dt;
      w.drive = std::clamp(wheel.motorTorque_ / wheel.radius_ * dt, -grip, grip);
      // Starting from last step's impulses lets the rounds settle a steady load exactly.
      float limit = (wheel.brakeTorque_ / wheel.radius_ + wheel.rollingResistance_ * w.load) * dt;
      w.resist =
          std::clamp(w.resist, std::max(-limit, -grip - w.drive), std::min(limit, grip - w.drive));
      float sideGrip = wheel.sideFriction_ * w.load * dt;
      w.lateral = std::clamp(w.lateral, -sideGrip, sideGrip);
      push(w.arm, w.rolling * (w.drive + w.resist) + w.side * w.lateral);
    }
    for (int round = 0; round < 4; ++round) {
      for (auto& w : wheels) {
        if (!w.component || !w.hit || w.body != static_cast<int>(bi)) continue;
        const WheelCollider& wheel = *w.component;
        Vector3 at = v + cross(omega, w.arm);
        // Brake and rolling resistance only ever slow the wheel, up to their limit and to
        // what the tyre can hold with the drive it already passes.
        float grip = wheel.forwardFriction_ * w.load * dt;
        float limit = (wheel.brakeTorque_ / wheel.radius_ + wheel.rollingResistance_ * w.load) * dt;
        float low = std::max(-limit, -grip - w.drive), high = std::min(limit, grip - w.drive);
        float resist = std::clamp(w.resist - dot(at, w.rolling) * w.rollingMass, low, high);
        push(w.arm, w.rolling * (resist - w.resist));
        w.resist = resist;

        at = v + cross(omega, w.arm);
        float sideGrip = wheel.sideFriction_ * w.load * dt;
        float lateral = std::clamp(w.lateral - dot(at, w.side) * w.sideMass, -sideGrip, sideGrip);
        push(w.arm, w.side * (lateral - w.lateral));
        w.lateral = lateral;
      }
    }
    RigidBody& target = *body.component;
    for (auto& w : wheels) {
      if (!w.component || !w.hit || w.body != static_cast<int>(bi)) continue;
      Vector3 force =
          w.ground.normal * w.load + (w.rolling * (w.drive + w.resist) + w.side * w.lateral) / dt;
      target.addForceAtPosition(force, w.ground.point);
    }
  }
}

float PhysicsWorld::State::effectiveMass(const BodyRecord& body, Vector3 arm, Vector3 direction) {
  const btRigidBody& b = *body.body;
  Vector3 rd = cross(arm, direction);
  float inverse = b.getInvMass() + dot(rd, ours(b.getInvInertiaTensorWorld() * bt(rd)));
  return inverse > 0 ? 1.f / inverse : 0.f;
}

void PhysicsWorld::State::applyForces(float dt) {
  btVector3 gravity = bt(settings.gravity);
  for (auto& record : bodies) {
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

void PhysicsWorld::State::writeBack() {
  for (auto& record : bodies) {
    if (!record.component || !record.inWorld || record.kinematic) continue;
    Transform& t = record.component->transform();
    Pose pose = bodyPose(record);
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    snapshot(record.component->object(), nullptr, record.chain);
    updateBounds(record);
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

// ---------------------------------------------------------------------------------------------
// Rays.

namespace {

// Collects the static colliders whose bounds the ray crosses and tests each one exactly.
struct RayCandidates final : btBroadphaseRayCallback {
  PhysicsWorld::State* state = nullptr;
  Vector3 origin, direction;
  uint32_t mask = 0;
  float best = 0;
  int bestSlot = -1;
  detail::RayResult result;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex2() != static_cast<int>(PhysicsWorld::State::Owner::Static))
      return true;
    int slot = object->getUserIndex();
    const auto& record = state->colliders[static_cast<size_t>(slot)];
    if (!record.component || !(mask & (1u << record.component->layer()))) return true;
    detail::RayResult r;
    if (detail::raycast(state->staticShape(record), origin, direction, best, r) &&
        (bestSlot < 0 || r.distance < best)) {
      best = r.distance;
      bestSlot = slot;
      result = r;
    }
    return true;
  }
};

bool rayMeetsBox(Vector3 origin, Vector3 direction, float maxDistance, const detail::Aabb& box) {
  float tNear = 0, tFar = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float o = i == 0 ? origin.x : (i == 1 ? origin.y : origin.z);
    float d = i == 0 ? direction.x : (i == 1 ? direction.y : direction.z);
    float lo = i == 0 ? box.min.x : (i == 1 ? box.min.y : box.min.z);
    float hi = i == 0 ? box.max.x : (i == 1 ? box.max.y : box.max.z);
    if (d == 0) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  return true;
}

}  // namespace

bool PhysicsWorld::State::castRay(Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask, int ignoreBody, RaycastHit& hit) {
  flush();
  float length = direction.magnitude();
  if (!(length > 0) || !(maxDistance >= 0)) return false;
  Vector3 d = direction / length;

  RayCandidates candidates;
  candidates.state = this;
  candidates.origin = origin;
  candidates.direction = d;
  candidates.mask = layerMask;
  candidates.best = maxDistance;
  float reach = std::min(maxDistance, kFarRay);
  btVector3 from = bt(origin), to = bt(origin + d * reach);
  btVector3 dir = bt(d);
  candidates.m_rayDirectionInverse.setValue(dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
                                            dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
                                            dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
  for (int i = 0; i < 3; ++i)
    candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
  candidates.m_lambda_max = reach;
  broadphase.rayTest(from, to, candidates);

  float best = candidates.bestSlot >= 0 ? candidates.best : maxDistance;
  int bestCollider = candidates.bestSlot;
  int bestBody = -1;
  detail::RayResult result = candidates.result;

  // Bodies are few and move every step; their bounds are taken as they are now rather than
  // from the broadphase, which holds them as of the start of the last step.
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRecord& record = bodies[i];
    if (!record.component || !record.inWorld || record.solids.empty() ||
        static_cast<int>(i) == ignoreBody)
      continue;
    if (!rayMeetsBox(origin, d, std::min(best, kFarRay), record.bounds)) continue;
    Pose pose = bodyPose(record);
    for (int slot : record.solids) {
      const ColliderRecord& c = colliders[static_cast<size_t>(slot)];
      if (!(layerMask & (1u << c.component->layer()))) continue;
      detail::RayResult r;
      if (detail::raycast(worldShape(c, &pose), origin, d, best, r) &&
          (bestCollider < 0 || r.distance < best)) {
        best = r.distance;
        bestCollider = slot;
        bestBody = static_cast<int>(i);
        result = r;
      }
    }
  }
  if (bestCollider < 0) return false;
  const ColliderRecord& c = colliders[static_cast<size_t>(bestCollider)];
  hit.point = origin + d * result.distance;
  hit.normal = result.normal;
  hit.distance = result.distance;
  hit.collider = c.component;
  hit.object = &c.component->object();
  hit.body = bestBody >= 0 ? bodies[static_cast<size_t>(bestBody)].component : nullptr;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Contacts.

void PhysicsWorld::State::addTouch(Touch&& touch) {
  for (Touch& t : current) {
    if (t.kind != touch.kind) continue;
    bool same = (t.a == touch.a && t.b == touch.b);
    bool swapped = (t.a == touch.b && t.b == touch.a);
    if (!same && !swapped) continue;
    // Several colliders of the same two parties make one contact: keep the deepest point.
    if (touch.depth < t.depth) {
      t.depth = touch.depth;
      t.forA = same ? touch.forA : touch.forB;
      t.forB = same ? touch.forB : touch.forA;
    }
    return;
  }
  touch.lifeA = touch.a->life();
  touch.lifeB = touch.b->life();
  current.push_back(std::move(touch));
}

void PhysicsWorld::State::collectTouches() {
  current.clear();
  collectTriggers();
  collectCollisions();
}

void PhysicsWorld::State::collectTriggers() {
  auto velocityOf = [&](const BodyRecord* body, Vector3 point) {
    if (!body) return Vector3::zero();
    btRigidBody& b = *body->body;
    return ours(b.getVelocityInLocalPoint(bt(point) - b.getCenterOfMassPosition()));
  };
  auto touchWithBody = [&](const WorldShape& trigger, const detail::Aabb& triggerBounds,
                           SceneObject* triggerParty, const BodyRecord* triggerBody, int skipBody) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      const BodyRecord& other = bodies[i];
      if (!other.component || !other.inWorld || other.solids.empty() ||
          static_cast<int>(i) == skipBody)
        continue;
      if (!triggerBounds.overlaps(other.bounds)) continue;
      Pose pose = bodyPose(other);
      for (int slot : other.solids) {
        if (!detail::overlap(trigger, worldShape(colliders[static_cast<size_t>(slot)], &pose)))
          continue;
        Touch touch;
        touch.kind = ContactKind::Trigger;
        touch.a = triggerParty;
        touch.b = &other.component->object();
        Vector3 relative =
            velocityOf(triggerBody, pose.position) - velocityOf(&other, pose.position);
        touch.forA.relativeVelocity = relative;
        touch.forB.relativeVelocity = -relative;
        addTouch(std::move(touch));
        break;
      }
    }
  };

  if (watchDirty) rebuildWatch();
  for (int slot : staticTriggers) {
    const ColliderRecord& t = colliders[static_cast<size_t>(slot)];
    if (!t.component || !t.trigger || !t.shape || t.body >= 0) continue;
    touchWithBody(staticShape(t), t.worldBounds, &t.component->object(), nullptr, -1);
  }

  // Triggers riding on bodies meet other bodies and the static solids.
  for (size_t i = 0; i < bodies.size(); ++i) {
    const BodyRecord& body = bodies[i];
    if (!body.component || !body.inWorld || body.triggers.empty()) continue;
    Pose pose = bodyPose(body);
    SceneObject* party = &body.component->object();
    for (int slot : body.triggers) {
      WorldShape trigger = worldShape(colliders[static_cast<size_t>(slot)], &pose);
      detail::Aabb bounds = detail::bounds(trigger);
      touchWithBody(trigger, bounds, party, &body, static_cast<int>(i));

      struct StaticOverlaps final : btBroadphaseAabbCallback {
        State* state;
        const WorldShape* trigger;
        SceneObject* party;
        Vector3 relative;
        bool process(const btBroadphaseProxy* proxy) override {
          auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
          if (object->getUserIndex2() != static_cast<int>(Owner::Static)) return true;
          const ColliderRecord& c = state->colliders[static_cast<size_t>(object->getUserIndex())];
          if (!c.component || !detail::overlap(*trigger, state->staticShape(c))) return true;
          Touch touch;
          touch.kind = ContactKind::Trigger;
          touch.a = party;
          touch.b = &c.component->object();
          touch.forA.relativeVelocity = relative;
          touch.forB.relativeVelocity = -relative;
          state->addTouch(std::move(touch));
          return true;
        }
      } statics;
      statics.state = this;
      statics.trigger = &trigger;
      statics.party = party;
      statics.relative = velocityOf(&body, pose.position);
      Vector3 lo = bounds.min, hi = bounds.max;
      broadphase.aabbTest(bt(lo), bt(hi), statics);
    }
  }
}

void PhysicsWorld::State::collectCollisions() {
  auto partyOf = [&](const btCollisionObject* object, const BodyRecord*& body) -> SceneObject* {
    int slot = object->getUserIndex();
    body = nullptr;
    if (object->getUserIndex2() == static_cast<int>(Owner::Body)) {
      const BodyRecord& record = bodies[static_cast<size_t>(slot)];
      if (!record.component) return nullptr;
      body = &record;
      return &record.component->object();
    }
    const ColliderRecord& record = colliders[static_cast<size_t>(slot)];
    return record.component ? &record.component->object() : nullptr;
  };
  auto wasTouching = [&](SceneObject* a, SceneObject* b) {
    for (const Touch& t : previous)
      if (t.kind == ContactKind::Collision && ((t.a == a && t.b == b) || (t.a == b && t.b == a)))
        return true;
    return false;
  };

  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    int points = manifold->getNumContacts();
    if (points == 0) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p)
      if (manifold->getContactPoint(p).getDistance() <
          manifold->getContactPoint(deepest).getDistance())
        deepest = p;
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    const BodyRecord *bodyA, *bodyB;
    SceneObject* a = partyOf(manifold->getBody0(), bodyA);
    SceneObject* b = partyOf(manifold->getBody1(), bodyB);
    if (!a || !b || a == b) continue;
    // Touching starts at contact and lasts while Bullet keeps the points, so a body resting
    // on the ground does not flicker between begin and end.
    if (point.getDistance() > 0 && !wasTouching(a, b)) continue;

    btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    // Contacts tell how the parties met: their velocities as the step began, before the
    // solver stopped them.
    auto velocity = [&](const BodyRecord* body) {
      if (!body) return btVector3(0, 0, 0);
      btVector3 r = at - body->body->getCenterOfMassPosition();
      return body->velocityBefore + body->angularBefore.cross(r);
    };
    Vector3 relative = ours(velocity(bodyA) - velocity(bodyB));
    Vector3 normal = ours(point.m_normalWorldOnB);  // from B towards A
    Touch touch;
    touch.kind = ContactKind::Collision;
    touch.a = a;
    touch.b = b;
    touch.depth = point.getDistance();
    touch.forA = {nullptr, ours(at), normal, relative};
    touch.forB = {nullptr, ours(at), -normal, -relative};
    addTouch(std::move(touch));
  }
}

void PhysicsWorld::State::deliver() {
  events.clear();
  for (Touch& t : previous)
    t.merged = false;
  for (size_t i = 0; i < current.size(); ++i) {
    Touch& now = current[i];
    bool found = false;
    for (Touch& before : previous) {
      if (before.merged || before.kind != now.kind) continue;
      if ((before.a == now.a && before.b == now.b) || (before.a == now.b && before.b == now.a)) {
        before.merged = found = true;
        break;
      }
    }
    bool trigger = now.kind == ContactKind::Trigger;
    Report report = found ? (trigger ? Report::Stay : Report::Continue)
                          : (trigger ? Report::Enter : Report::Begin);
    events.push_back({report, static_cast<int>(i)});
  }
  for (size_t i = 0; i < previous.size(); ++i)
    if (!previous[i].merged)
      events.push_back({previous[i].kind == ContactKind::Trigger ? Report::Exit : Report::End,
                        static_cast<int>(i)});

  // Handlers may switch objects, add components or cast rays; they see a finished step.
  for (const Event& e : events) {
    bool ended = e.report == Report::Exit || e.report == Report::End;
    const Touch& t =
        ended ? previous[static_cast<size_t>(e.touch)] : current[static_cast<size_t>(e.touch)];
    bool aLives = !ended || lives(t.lifeA);
    bool bLives = !ended || lives(t.lifeB);
    // Nobody hears of an object that no longer exists.
    if (!aLives || !bLives) continue;
    deliverTo(t.a, t.b, e.report, t.forA);
    deliverTo(t.b, t.a, e.report, t.forB);
  }
  std::swap(previous, current);
}

void PhysicsWorld::State::deliverTo(SceneObject* to, SceneObject* other, Report report,
                                    const Contact& contact) {
  if (!to->activeInHierarchy()) return;
  Contact c = contact;
  c.other = other;
  Engine& engine = to->engine();
  const char* what = nameOf(report);
  size_t count = to->componentCount();
  for (size_t i = 0; i < count && i < to->componentCount(); ++i) {
    if (!to->activeInHierarchy()) return;
    Component& component = to->component(i);
    engine.guard(component, what, [&] {
      switch (report) {
        case Report::Enter:
          component.onTriggerEnter(c);
          break;
        case Report::Stay:
          component.onTriggerStay(c);
          break;
        case Report::Exit:
          component.onTriggerExit(c);
          break;
        case Report::Begin:
          component.onCollisionBegin(c);
          break;
        case Report::Continue:
          component.onCollisionContinue(c);
          break;
        case Report::End:
          component.onCollisionEnd(c);
          break;
      }
    });
  }
}

}  // namespace engine
