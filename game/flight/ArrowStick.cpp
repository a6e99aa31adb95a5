/*
 * Keeps a stick position in `x_` and `y_`, ramps it each frame towards the held arrows and copies
 * it to the input axes through `write`, which overwrites both axes on every call.
 */
#include "game/flight/ArrowStick.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/HoldButton.h"

namespace game {

namespace {

// A missing button counts as not held.
float heldAxis(const engine::HoldButton* negative, const engine::HoldButton* positive) {
  return static_cast<float>((positive && positive->held()) - (negative && negative->held()));
}

}  // namespace

float ArrowStick::next(float value, float target, float seconds) const {
  // The target picks the rate, so swinging from 1 to -1 runs at `responseSpeed` throughout, even
  // on the way to the centre.
  float speed = target == 0 ? returnSpeed : responseSpeed;
  float step = speed * seconds;
  // The limits prevent overshoot: at 3 per second, a 0.02 s frame takes 0.97 to 1, not 1.03.
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

void ArrowStick::onStart() {
  engine::VirtualInput& in = engine::input();
  mouseX_ = in.axisId(engine::VirtualInput::kMouseX);
  mouseY_ = in.axisId(engine::VirtualInput::kMouseY);
  prepared_ = true;
}

void ArrowStick::write() {
  // `onDisable` may write before `onStart` has run, and the handles must exist by then.
  if (!prepared_) onStart();
  engine::VirtualInput& in = engine::input();
  in.setAxis(mouseX_, x_);
  in.setAxis(mouseY_, y_);
}

void ArrowStick::onFrame() {
  float dt = engine::time().deltaTime();
  x_ = next(x_, heldAxis(left.get(), right.get()), dt);
  // Up raises the nose: the pitch axis reads +1 for nose down.
  y_ = next(y_, heldAxis(up.get(), down.get()), dt);
  write();
}

void ArrowStick::onDisable() {
  x_ = y_ = 0;
  write();
}

}  // namespace game
