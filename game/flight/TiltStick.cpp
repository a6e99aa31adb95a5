/*
 * Copies the device's tilt to two virtual input axes every frame; write does the clamping and also
 * serves onDisable, which sends zeros.
 */
#include "game/flight/TiltStick.h"

#include <algorithm>

#include "engine/device/Device.h"

namespace game {

void TiltStick::onStart() {
  engine::VirtualInput& in = engine::input();
  mouseX_ = in.axisId(engine::VirtualInput::kMouseX);
  mouseY_ = in.axisId(engine::VirtualInput::kMouseY);
  prepared_ = true;
}

void TiltStick::write(float x, float y) {
  // Fetches the axis ids when a write comes before onStart has run.
  if (!prepared_) onStart();
  engine::VirtualInput& in = engine::input();
  in.setAxis(mouseX_, std::clamp(x, -1.f, 1.f));
  in.setAxis(mouseY_, std::clamp(y, -1.f, 1.f));
}

void TiltStick::onFrame() {
  const engine::Device& phone = engine::device();
  write(phone.tiltX() * sensitivity, phone.tiltY() * sensitivity);
}

void TiltStick::onDisable() {
  write(0, 0);
}

}  // namespace game
