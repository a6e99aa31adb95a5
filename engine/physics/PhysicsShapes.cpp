// Colliders' shapes and bodies' compounds: what Bullet is given to simulate.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using detail::bt;
using detail::ours;
using detail::Pose;
using detail::WorldShape;

namespace {
float largest(Vector3 v) {
  return std::max({v.x, v.y, v.z});
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Bodies.

Pose PhysicsWorld::State::bodyPose(const BodyRecord& record) const {
  // The same transform updateBounds works from, so poses and bounds agree.
  return ours(record.body->getWorldTransform());
}

void PhysicsWorld::State::placeBody(BodyRecord& record, const Pose& pose) {
  btTransform t = bt(pose);
  record.body->setWorldTransform(t);
  // Set along with the world transform, so that Bullet has no old place to interpolate from after
  // the jump. Velocities are left alone.
  record.body->setInterpolationWorldTransform(t);
  updateBounds(record);
}

// Needed after each change of the body's transform or compound; `bounds` is right at once, the
// tree's leaf only after refreshBodyTree.
void PhysicsWorld::State::updateBounds(BodyRecord& record) {
  btVector3 lo, hi;
  record.compound->getAabb(record.body->getWorldTransform(), lo, hi);
  record.bounds = {ours(lo), ours(hi)};
  // Bodies move every step and the tree is asked far less often: leaves catch up on demand.
  if (record.leaf && !record.leafStale) {
    // The flag keeps a body from being listed again before the next refresh.
    record.leafStale = true;
    staleLeaves.push_back(static_cast<uint32_t>(record.body->getUserIndex()));
  }
}

void PhysicsWorld::State::refreshBodyTree() {
  for (uint32_t index : staleLeaves) {
    BodyRecord& record = bodies.at(index);
    // A listed body may have lost its leaf since, or be listed twice after losing and regaining
    // it; such entries are passed over.
    if (!record.leaf || !record.leafStale) continue;
    record.leafStale = false;
    Vector3 ahead = ours(record.body->getLinearVelocity()) * kBodyLeafLookAhead;
    bodyTree.update(record.leaf, record.bounds, ahead);
  }
  staleLeaves.clear();
}

// Gives a body a leaf while it is in the world with at least one solid, and takes it away
// otherwise. Bodies with triggers alone have none, so tree queries do not find them.
void PhysicsWorld::State::updateLeaf(BodyRecord& record, size_t index) {
  bool wanted = record.inWorld && !record.solids.empty();
  if (wanted && !record.leaf) {
    record.leaf = bodyTree.insert(record.bounds, static_cast<int>(index));
  } else if (!wanted && record.leaf) {
    bodyTree.remove(record.leaf);
    record.leaf = nullptr;
    record.leafStale = false;
  }
}

void PhysicsWorld::State::updateMass(BodyRecord& record) {
  btRigidBody& body = *record.body;
  if (record.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    float mass = record.component->mass_;
    // Without child shapes there is nothing to derive inertia from, so it is set in proportion to
    // the mass, equal about all axes.
    btVector3 inertia = btVector3(1, 1, 1) * (kShapelessInertia * mass);
    if (record.compound->getNumChildShapes() > 0)
      record.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  // setMassProps changes only the local inertia; the world-space tensor has to be worked out
  // again.
  body.updateInertiaTensor();
}

void PhysicsWorld::State::enterWorld(BodyRecord& record) {
  if (record.inWorld) return;
  btRigidBody& body = *record.body;
  // Both bits are cleared first, so a body that changed between kinematic and dynamic does not
  // keep the old one.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (record.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  updateMass(record);
  // setMassProps marks a massless body static; a kinematic body must stay a moving one, or
  // Bullet would neither track its motion nor let it push bodies aside.
  body.setCollisionFlags(flags);
  // Kinematic bodies share the static group and mask it out, so they make no pairs with static
  // colliders or with each other, only with dynamic bodies.
  int group = record.kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
  int mask = record.kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                              : btBroadphaseProxy::AllFilter;
  if (record.solids.empty()) mask = 0;  // a body without a shape touches nothing
  world.addRigidBody(&body, group, mask);
  body.forceActivationState(DISABLE_DEACTIVATION);
  record.inWorld = true;
  // updateLeaf reads `inWorld`, so the flag must be set before this call.
  updateLeaf(record, static_cast<size_t>(body.getUserIndex()));
}

void PhysicsWorld::State::leaveWorld(BodyRecord& record) {
  if (!record.inWorld) return;
  world.removeRigidBody(record.body.get());
  record.inWorld = false;
  updateLeaf(record, static_cast<size_t>(record.body->getUserIndex()));
}

// Builds the compound and both slot lists anew from the collider table, in slot order. The body
// leaves the world first, which drops Bullet's pairs made with the old children, and enterWorld
// then sets mass and filters for the new ones.
void PhysicsWorld::State::rebuildCompound(BodySlot slot) {
  BodyRecord& record = bodies[slot];
  leaveWorld(record);
  btCompoundShape& compound = *record.compound;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  record.solids.clear();
  record.triggers.clear();
  float friction = 0;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderRecord& c = colliders.at(i);
    if (!c.component || c.body != slot || !c.shape) continue;
    // Triggers stay out of the compound, so Bullet makes no contacts for them; collectTriggers
    // tests them instead.
    if (c.trigger) {
      record.triggers.push_back(colliders.slotAt(i));
      continue;
    }
    ColliderShape kind = c.component->shape();
    // Planes and height fields are not simulated on a body, and since neither list names them,
    // rays against the body pass them by.
    if (kind == ColliderShape::Plane || kind == ColliderShape::HeightField) continue;
    c.childIndex = compound.getNumChildShapes();
    compound.addChildShape(bt(c.pose), c.shape.get());
    c.inCompound = true;
    record.solids.push_back(colliders.slotAt(i));
    // Bullet has one friction for the whole body, so the highest counts: solids with 0.2 and 0.8
    // give 0.8.
    friction = std::max(friction, c.component->friction_);
  }
  record.body->setFriction(record.solids.empty() ? 0.5f : friction);
  record.shapeDirty = false;
  enterWorld(record);
  // enterWorld may have put the leaf in with bounds from before the rebuild; this marks it stale
  // so that the next refresh corrects it.
  updateBounds(record);
}

// ---------------------------------------------------------------------------------------------
// Colliders.

BodySlot PhysicsWorld::State::bodyAbove(const SceneObject& object) const {
  // The nearest body wins, starting at the object itself. A body component whose record does not
  // point back at it is passed over, and an empty slot means the collider is static.
  for (const SceneObject* o = &object; o; o = o->parent()) {
    RigidBody* body = o->getComponent<RigidBody>();
    if (!body) continue;
    const BodyRecord* record = bodies.find(body->slot_);
    if (record && record->component == body) return body->slot_;
  }
  return {};
}

void PhysicsWorld::State::resolve(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  BodySlot found = bodyAbove(record.component->object());
  if (found != record.body || !record.shape) {
    // Must come before `body` changes, as detachCollider uses the old value to find the compound
    // that holds the shape.
    detachCollider(slot);
    record.body = found;
    record.dirty = true;
  }
  record.resolved = true;
}

// Takes the collider out of whatever refers to its shape and frees the shape last. Each step is
// conditional, so a record that is only partly attached, or not at all, may be passed in.
void PhysicsWorld::State::detachCollider(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  if (record.object) {
    removeStaticObject(*record.object);
    record.object.reset();
  }
  if (record.group >= 0) leaveGroup(slot);
  if (record.triggerLeaf) {
    staticTriggerTree.remove(record.triggerLeaf);
    record.triggerLeaf = nullptr;
  }
  if (record.solidLeaf) {
    staticSolidTree.remove(record.solidLeaf);
    record.solidLeaf = nullptr;
  }
  if (BodyRecord* body = bodies.find(record.body)) {
    // The compound must let go of the shape before the shape goes.
    if (record.inCompound && body->compound) body->compound->removeChildShape(record.shape.get());
    // Bullet may renumber the children that remain, so the body's lists and child indices are out
    // of date until rebuildCompound.
    body->shapeDirty = true;
    pending = true;
  }
  record.inCompound = false;
  record.shape.reset();
}

// Fills in two forms of the collider: `local` for the exact tests of rays and triggers, and
// `shape` for Bullet. The result waits for its body's rebuild or is placed as a static at once.
void PhysicsWorld::State::buildShape(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  detachCollider(slot);
  Collider& c = *record.component;
  // Sets `scale`, which the sizes below depend on.
  computePose(slot);
  Vector3 s = record.scale;
  record.trigger = c.trigger_;

  WorldShape& local = record.local;
  // Cleared so that nothing of the former shape lingers.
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
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
      // gives 1.5.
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
      // Height is measured tip to tip, caps included, and Bullet wants only the straight part.
      // Along y with radius 0.5, height 2 and scale (1, 2, 3): r = 1.5, halfLength = 2, core =
      // 0.5, so Bullet gets a height of 1. A height too small for its caps gives a core of 0, a
      // sphere.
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
      // An empty field ends up without a shape and is neither placed nor attached.
      if (field.columns() < 2 || field.rows() < 2) break;
      // Bullet reads the samples through a pointer, so the record keeps its own copy. The shape
      // that pointed at the former samples went in detachCollider.
      record.heights.assign(heights.begin(), heights.end());
      // The samples' buffer stays put when the record moves, so the grid may point into it.
      record.grid = {
          record.heights.data(), field.columns(), field.rows(), field.cellSize() * s.x, s.y,
          field.cellSize() * s.z};
      auto [low, high] = std::minmax_element(record.heights.begin(), record.heights.end());
      auto shape = std::make_unique<btHeightfieldTerrainShape>(
          field.columns(), field.rows(), record.heights.data(), *low, *high, 1, false);
      // Bullet's grid has a spacing of 1, so the scaling carries the cell size: cells of 2 at
      // scale 1.5 give 3.
      shape->setLocalScaling(btVector3(record.grid.cellX, record.grid.scaleY, record.grid.cellZ));
      record.shape = std::move(shape);
      break;
    }
  }
  record.dirty = false;
  if (!record.shape) return;
  if (BodyRecord* body = bodies.find(record.body)) {
    body->shapeDirty = true;
    pending = true;
  } else {
    // With no object yet, this settles the bounds and a trigger's leaf; attachStatic places a
    // solid again once it has one.
    placeStatic(slot);
    if (!record.trigger) attachStatic(slot);
  }
}

void PhysicsWorld::State::attachStatic(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  if (mergeable(record)) {
    joinGroup(slot);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  // These three let collectCollisions trace a contact back to this collider.
  object->setUserIndex(static_cast<int>(slot.index));
  object->setUserIndex2(static_cast<int>(Owner::Static));
  object->setUserIndex3(static_cast<int>(slot.generation));
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  object->setFriction(record.component->friction_);
  object->setRestitution(0);
  record.object = std::move(object);
  // Comes before addStaticObject, which takes the bounds from the object's transform.
  placeStatic(slot);
  // The world refreshes its bounds itself when scene code moves it.
  addStaticObject(*record.object);
}

void PhysicsWorld::State::addStaticObject(btCollisionObject& object) {
  // As Bullet's world would add it, bounds and filters alike, short of listing it.
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  object.setBroadphaseHandle(broadphase.createProxy(
      lo, hi, object.getCollisionShape()->getShapeType(), &object, btBroadphaseProxy::StaticFilter,
      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher));
  object.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::State::removeStaticObject(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  // The cached pairs refer to the proxy and must go before it is destroyed.
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::State::placeStatic(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  // Without a body, the record's pose is already in world space.
  record.placed = worldShape(record, nullptr);
  record.placed.grid = nullptr;  // records move when the table grows; see staticShape
  record.worldBounds = detail::bounds(record.placed);
  if (record.trigger) {
    if (record.triggerLeaf)
      staticTriggerTree.update(record.triggerLeaf, record.worldBounds);
    else
      record.triggerLeaf =
          staticTriggerTree.insert(record.worldBounds, static_cast<int>(slot.index));
    return;
  }
  if (record.group >= 0) {
    const btCompoundShape& compound = *groups[static_cast<size_t>(record.group)].compound;
    if (compound.getChildTransform(record.childIndex) == bt(record.pose)) return;
    // Scene code moves this one: it gets an object of its own, as a mover costs a group a
    // pass over all its children each time.
    record.mover = true;
    leaveGroup(slot);
    attachStatic(slot);
    return;
  }
  if (!record.object) return;
  Pose pose = record.pose;
  if (record.component->shape() == ColliderShape::HeightField) {
    // Bullet centres a height field on its bounds; ours starts at its first sample.
    auto [low, high] = std::minmax_element(record.heights.begin(), record.heights.end());
    // Half the grid's extent from its first sample: 5 × 3 samples, cells of 2 and heights from 0
    // to 4 at scale 1 give (4, 2, 2).
    Vector3 middle{0.5f * static_cast<float>(record.grid.columns - 1) * record.grid.cellX,
                   0.5f * (*low + *high) * record.grid.scaleY,
                   0.5f * static_cast<float>(record.grid.rows - 1) * record.grid.cellZ};
    pose.position = apply(pose, middle);
  }
  record.object->setWorldTransform(bt(pose));
  // A new object has no proxy yet; addStaticObject will give it one with these bounds.
  if (record.object->getBroadphaseHandle()) world.updateSingleAabb(record.object.get());
  btVector3 lo, hi;
  record.shape->getAabb(record.object->getWorldTransform(), lo, hi);
  detail::Aabb box{ours(lo), ours(hi)};
  if (record.solidLeaf)
    staticSolidTree.update(record.solidLeaf, box);
  else
    record.solidLeaf = staticSolidTree.insert(box, static_cast<int>(slot.index));
}

WorldShape PhysicsWorld::State::worldShape(const ColliderRecord& record,
                                           const Pose* ownerPose) const {
  WorldShape shape = record.local;
  shape.pose = ownerPose ? compose(*ownerPose, record.pose) : record.pose;
  if (shape.kind == ColliderShape::Sphere || shape.kind == ColliderShape::Capsule) {
    shape.a = apply(shape.pose, record.local.a);
    shape.b = apply(shape.pose, record.local.b);
  }
  // Points into the record itself, so the result must not outlive the record's place in the table.
  shape.grid = &record.grid;
  return shape;
}

}  // namespace engine
