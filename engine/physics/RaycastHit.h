#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// Where a ray met a solid collider. The pointers are valid for the rest of the frame.
struct RaycastHit {
  Vector3 point;                  // world point on the collider's surface
  Vector3 normal;                 // unit surface normal at `point`, facing the ray's origin
  float distance = 0;             // from the ray's origin to `point`, along the ray
  SceneObject* object = nullptr;  // the object carrying the collider that was hit
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  // the body the collider belongs to; null for static colliders
};

}  // namespace engine
