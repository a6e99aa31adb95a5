#include "game/missions/SelfRotation.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace game {

void SelfRotation::onFrame() {
  engine::Transform& t = transform();
  // Multiplying on the right turns about the object's own axes.
  t.setLocalRotation((t.localRotation() *
                      engine::Quaternion::euler(RotationSpeedX, RotationSpeedY, RotationSpeedZ))
                         .normalized());
}

}  // namespace game
