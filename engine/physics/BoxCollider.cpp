/*
 * Stores edge lengths clamped to zero or more, (-1, 2, 3) becoming (0, 2, 3).
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace engine {

void BoxCollider::setSize(Vector3 size) {
  size_ = {std::max(size.x, 0.f), std::max(size.y, 0.f), std::max(size.z, 0.f)};
  shapeChanged();
}

}  // namespace engine
