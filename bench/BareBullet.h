#pragma once

// A world written directly against Bullet, for the benchmarks that measure the engine's physics
// beside bare Bullet: the world and what it is made of, and pieces of a step.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

namespace bench {

/// A bare Bullet world at its best (bench/README.md): static objects asleep, their bounds never
/// refreshed, and triggers without contact response in a filter group of their own that meets
/// only bodies. It owns the shapes, statics and bodies put into it, and takes them out of the
/// world before they go.
struct BareWorld {
  static constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;  // in the order they were added
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit BareWorld(const btVector3& gravity) {
    world.setGravity(gravity);
    world.setForceUpdateAllAabbs(false);
  }
  ~BareWorld() {
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    for (auto& o : statics)
      world.removeCollisionObject(o.get());
  }
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  /// Keeps `shape` for as long as the world lasts.
  template <class Shape>
  Shape& own(std::unique_ptr<Shape> shape) {
    Shape& kept = *shape;
    shapes.push_back(std::move(shape));
    return kept;
  }

  /// A static object of `shape` (which must outlive the world) placed at `at`, asleep; a
  /// trigger has no contact response and meets bodies alone.
  btCollisionObject& addStatic(btCollisionShape& shape, const btTransform& at, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(at);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    int group = trigger ? kTriggerGroup : btBroadphaseProxy::StaticFilter;
    world.addCollisionObject(
        object.get(), group,
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^ kTriggerGroup);
    object->forceActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(object));
    return *statics.back();
  }

  /// Adds `body`, set up as it should start, meeting everything and never falling asleep.
  btRigidBody& addBody(std::unique_ptr<btRigidBody> body) {
    world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body->forceActivationState(DISABLE_DEACTIVATION);
    bodies.push_back(std::move(body));
    return *bodies.back();
  }
};

/// How many triggers (objects without contact response) touch `body`: manifolds with a point at
/// or inside the surface.
inline int touchedTriggers(btCollisionDispatcher& dispatcher, const btRigidBody& body) {
  int touched = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &body ? m->getBody1() : m->getBody0();
    if (!(other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    for (int c = 0; c < m->getNumContacts(); ++c) {
      if (m->getContactPoint(c).getDistance() <= 0) {
        ++touched;
        break;
      }
    }
  }
  return touched;
}

}  // namespace bench
