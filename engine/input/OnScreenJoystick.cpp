/*
 * Stores a clamped stick position and filters it through the dead zone only when it is read.
 */
#include "engine/input/OnScreenJoystick.h"

#include <algorithm>

namespace engine {

bool OnScreenJoystick::inDeadZone() const {
  // Both axes count together: with a dead zone of 0.5, (0.3, 0.3) gives 0.18 < 0.25, so both read
  // 0.
  return horizontal_ * horizontal_ + vertical_ * vertical_ < deadZone * deadZone;
}

float OnScreenJoystick::Horizontal() const {
  return inDeadZone() ? 0.f : horizontal_;
}
float OnScreenJoystick::Vertical() const {
  return inDeadZone() ? 0.f : vertical_;
}

void OnScreenJoystick::setStick(float horizontal, float vertical) {
  horizontal_ = std::clamp(horizontal, -1.f, 1.f);
  vertical_ = std::clamp(vertical, -1.f, 1.f);
}

void OnScreenJoystick::onCreate() {
  Agent = this;
}

void OnScreenJoystick::onDisable() {
  release();
}

void OnScreenJoystick::onDestroy() {
  if (Agent == this) Agent = nullptr;
}

}  // namespace engine
