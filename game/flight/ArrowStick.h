#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/VirtualInput.h"

namespace engine {
class HoldButton;
}

namespace game {

/// The arrow-button group of the HUD (the arrow-button scheme) as the stick the flight input
/// reads: every frame it moves the axes "Mouse X" (roll, +1 right) and "Mouse Y" (pitch, +1
/// nose down) towards where the held arrows point, `responseSpeed` per second, and back towards
/// the centre at `returnSpeed` once they are let go, so a short press banks a little and a long
/// one all the way. Up raises the nose (pitch towards -1), down lowers it; two opposite arrows
/// held cancel. Switched off, it centres the stick at once.
class ArrowStick : public engine::Component {
 public:
  engine::Ref<engine::HoldButton> left{this, "left"};
  engine::Ref<engine::HoldButton> right{this, "right"};
  engine::Ref<engine::HoldButton> up{this, "up"};
  engine::Ref<engine::HoldButton> down{this, "down"};
  /// Axis units per second of game time.
  float responseSpeed = 3;
  float returnSpeed = 3;

  /// Where the stick is now, as last written: roll and pitch, each in [-1, 1].
  float x() const { return x_; }
  float y() const { return y_; }
  /// Where an axis at `value` is a frame of `seconds` later, with the arrows asking for
  /// `target` (-1, 0 or 1).
  float next(float value, float target, float seconds) const;

  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void write();

  float x_ = 0;
  float y_ = 0;
  engine::AxisId mouseX_, mouseY_;
  bool prepared_ = false;
};

}  // namespace game
