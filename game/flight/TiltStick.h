#pragma once

#include "engine/core/Component.h"
#include "engine/input/VirtualInput.h"

namespace game {

/// The tilt HUD (the tilt scheme) as the stick the flight input reads: every frame the phone's
/// tilt becomes the axes "Mouse X" (tilted right, bank right) and "Mouse Y" (top tipped away,
/// nose down), scaled by `sensitivity` and held to [-1, 1]. On a desktop the host's stand-in
/// (a pad's left stick, the arrow keys) tilts the device. Switched off, it centres the stick.
class TiltStick : public engine::Component {
 public:
  float sensitivity = 1;

  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void write(float x, float y);

  engine::AxisId mouseX_, mouseY_;
  bool prepared_ = false;
};

}  // namespace game
