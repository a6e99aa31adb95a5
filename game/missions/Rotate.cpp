/*
 * Spins an object by advancing a stored yaw, so rotations set elsewhere after the start are
 * overwritten each frame.
 */
#include "game/missions/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
constexpr float kDegreesPerSecond = 100;
}

void Rotate::onStart() {
  angle = transform().eulerAngles();
}

void Rotate::onFrame() {
  angle.y += kDegreesPerSecond * engine::time().deltaTime();
  transform().setEulerAngles(angle);
}

}  // namespace game
