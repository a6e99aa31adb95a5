#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// The local axis a capsule lies along.
enum class CapsuleAxis { X, Y, Z };

/// A capsule centred on `center`: a cylinder along `axis` closed by two half spheres.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

  /// Radius of the cylinder and the caps, metres (>= 0). Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Full length from cap tip to cap tip, metres; lengths below 2 × radius make a sphere.
  /// Default 2.
  float height() const { return height_; }
  void setHeight(float height);
  /// Default y.
  CapsuleAxis axis() const { return axis_; }
  void setAxis(CapsuleAxis axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace engine
