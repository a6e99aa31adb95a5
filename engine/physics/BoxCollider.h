#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box centred on `center`, aligned with its object's axes.
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  /// Full edge lengths along the object's local x, y and z (each >= 0). Default 1 × 1 × 1.
  Vector3 size() const { return size_; }
  void setSize(Vector3 size);

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
