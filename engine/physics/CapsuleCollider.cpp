/*
 * Stores the capsule's dimensions and axis, reporting a shape change after each.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  radius_ = std::max(radius, 0.f);
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  // Not checked against the radius: a shorter height is stored as given.
  height_ = std::max(height, 0.f);
  shapeChanged();
}

void CapsuleCollider::setAxis(CapsuleAxis axis) {
  axis_ = axis;
  shapeChanged();
}

}  // namespace engine
