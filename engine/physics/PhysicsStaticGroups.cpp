// Static solids merged into a few compound objects, and taken out again when they go or move.

#include <cassert>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;

bool PhysicsWorld::State::mergeable(const ColliderRecord& record) const {
  if (!settings.mergeStaticSolids || record.mover || record.trigger || !record.shape) return false;
  // Planes and height fields are ground, a few each, and planes have no bounds to sort by.
  ColliderShape kind = record.component->shape();
  return kind == ColliderShape::Box || kind == ColliderShape::Sphere ||
         kind == ColliderShape::Capsule;
}

void PhysicsWorld::State::joinGroup(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  float friction = record.component->friction_;
  const SceneObject* root = &record.component->object();
  while (root->parent())
    root = root->parent();
  if (root == &record.component->object()) root = nullptr;
  int cellX = 0, cellZ = 0;
  if (!root) {
    Vector3 middle = (record.worldBounds.min + record.worldBounds.max) * 0.5f;
    cellX = static_cast<int>(std::floor(middle.x / kGroupCell));
    cellZ = static_cast<int>(std::floor(middle.z / kGroupCell));
  }
  int index = -1, spare = -1;
  for (size_t i = 0; i < groups.size() && index < 0; ++i) {
    const StaticGroup& g = groups[i];
    if (g.children.empty()) {
      if (spare < 0) spare = static_cast<int>(i);
      continue;
    }
    if (g.friction == friction && g.root == root && g.cellX == cellX && g.cellZ == cellZ)
      index = static_cast<int>(i);
  }
  if (index < 0 && spare >= 0) index = spare;  // an emptied group takes the new key
  if (index < 0) {
    index = static_cast<int>(groups.size());
    StaticGroup& g = groups.emplace_back();
    g.compound = std::make_unique<btCompoundShape>(true);
    g.object = std::make_unique<btCollisionObject>();
    g.object->setCollisionShape(g.compound.get());
    g.object->setUserIndex(index);
    g.object->setUserIndex2(static_cast<int>(Owner::Group));
    g.object->setUserIndex3(0);
    g.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    g.object->setRestitution(0);
  }
  if (groups[static_cast<size_t>(index)].children.empty()) {
    StaticGroup& g = groups[static_cast<size_t>(index)];
    g.friction = friction;
    g.root = root;
    g.cellX = cellX;
    g.cellZ = cellZ;
    g.object->setFriction(friction);
  }
  StaticGroup& g = groups[static_cast<size_t>(index)];
  record.group = index;
  record.childIndex = g.compound->getNumChildShapes();
  g.compound->addChildShape(bt(record.pose), record.shape.get());
  g.children.push_back(slot);
  placeGroup(g);
}

void PhysicsWorld::State::placeGroup(StaticGroup& g) {
  if (!g.inWorld) {
    addStaticObject(*g.object);
    g.inWorld = true;
  }
  // In the broadphase a group reaches everywhere, so that each body pairs with it once, as it
  // enters the world, instead of whenever it crosses the edge of the group's bounds: that pair
  // would cost Bullet allocations each time. Inside the pair Bullet walks the group's own tree.
  btVector3 far(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  broadphase.setAabb(g.object->getBroadphaseHandle(), -far, far, &dispatcher);
}

btCollisionAlgorithm* PhysicsWorld::State::GroupFirst::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  auto isGroup = [](const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->getUserIndex2() == static_cast<int>(Owner::Group);
  };
  if (isGroup(a)) return groupFirst.CreateCollisionAlgorithm(info, a, b);
  if (isGroup(b)) return groupSecond.CreateCollisionAlgorithm(info, a, b);
  return bodies->CreateCollisionAlgorithm(info, a, b);
}

void PhysicsWorld::State::leaveGroup(ColliderSlot slot) {
  ColliderRecord& record = colliders[slot];
  StaticGroup& g = groups[static_cast<size_t>(record.group)];
  int child = record.childIndex;
  assert(child >= 0 && static_cast<size_t>(child) < g.children.size() &&
         g.children[static_cast<size_t>(child)] == slot && "a static group lost track of a child");
  // Bullet moves the last child into the gap, and so do we.
  g.compound->removeChildShapeByIndex(child);
  g.children[static_cast<size_t>(child)] = g.children.back();
  g.children.pop_back();
  if (child < static_cast<int>(g.children.size()))
    colliders[g.children[static_cast<size_t>(child)]].childIndex = child;
  g.compound->recalculateLocalAabb();
  record.group = -1;
  record.childIndex = -1;
  if (g.children.empty()) {
    removeStaticObject(*g.object);
    g.inWorld = false;
  }
}

const PhysicsWorld::State::ColliderRecord* PhysicsWorld::State::groupChild(int group,
                                                                           int child) const {
  if (group < 0 || static_cast<size_t>(group) >= groups.size()) return nullptr;
  const StaticGroup& g = groups[static_cast<size_t>(group)];
  if (child < 0 || static_cast<size_t>(child) >= g.children.size()) return nullptr;
  const ColliderRecord* record = colliders.find(g.children[static_cast<size_t>(child)]);
  return record && record->component ? record : nullptr;
}

}  // namespace engine
