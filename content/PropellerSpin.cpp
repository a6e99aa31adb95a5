/*
 * Each frame moves an angle on by a throttle-dependent speed and writes it to the object as a
 * rotation about its local z axis.
 */
#include "content/PropellerSpin.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/flight/AeroplaneController.h"

namespace content {

void PropellerSpin::onFrame() {
  float throttle = plane.get() ? plane->Throttle() : 0.f;
  // With the default speeds, throttle 0.5 gives 300 + 2400 * 0.5 = 1500 degrees per second.
  float rate = idleSpeed + (fullSpeed - idleSpeed) * throttle;
  // Wrapping keeps the angle small, so a long run doesn't wear away the float's precision.
  angle_ = engine::remainder360(angle_ + rate * engine::time().deltaTime());
  transform().setLocalRotation(engine::Quaternion::euler(0, 0, angle_));
}

}  // namespace content
