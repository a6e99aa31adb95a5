/*
 * Turns a model by elapsed frame time.
 */
#include "content/menu/Turntable.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace content {

void Turntable::onFrame() {
  // Wrapping keeps the float small: 359.5 plus 1 becomes 0.5.
  angle_ = std::fmod(angle_ + degreesPerSecond * engine::time().unscaledDeltaTime(), 360.f);
  transform().setLocalEulerAngles({0, angle_, 0});
}

}  // namespace content
