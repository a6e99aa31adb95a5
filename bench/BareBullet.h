#pragma once

// Pieces of a step written directly against Bullet, shared by the benchmarks that measure the
// engine's physics beside a bare Bullet world.

#include <btBulletDynamicsCommon.h>

namespace bench {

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
