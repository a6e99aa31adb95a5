/*
 * Clamps negative radii to zero, then reports the change through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::setRadius(float radius) {
  radius_ = std::max(radius, 0.f);
  shapeChanged();
}

}  // namespace engine
