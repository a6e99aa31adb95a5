#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

/// What a contact report tells a component: the other party and how the two met.
struct Contact {
  SceneObject* other = nullptr;  // the object carrying the other party's collider
  Vector3 point;                 // a world point of the contact (collisions only)
  Vector3 normal;                // pointing from the other party to this body (collisions only)
  Vector3 relativeVelocity;      // this body's velocity relative to the other party
};

}  // namespace engine
