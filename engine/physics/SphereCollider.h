#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere centred on `center`. Its radius scales with the largest axis of the object's
/// world scale.
class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  /// Metres, >= 0. Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
