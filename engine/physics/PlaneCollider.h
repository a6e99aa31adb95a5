#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An infinite plane through the object's origin offset by `center`, facing the object's up
/// axis; everything below it is inside. Made for ground and sea level: it belongs on a static
/// object (on a body's object it is left out of the body's shape). As a trigger it reports
/// every solid shape that reaches below it.
class PlaneCollider final : public Collider {
 public:
  PlaneCollider() : Collider(ColliderShape::Plane) {}
};

}  // namespace engine
