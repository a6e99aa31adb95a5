#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A joystick drawn on the touch screen. A host (from touches) or the autopilot moves its stick;
/// the game reads the stick's horizontal and vertical positions, each in [-1, 1], 0 at rest.
/// The joystick created last publishes itself in `Agent` when it is created (first switched on)
/// and clears the slot when it is destroyed, if the slot still names it. A joystick that is
/// switched off lets go of its stick (no finger can hold a hidden control).
class OnScreenJoystick : public Component {
 public:
  /// The joystick created last, or null.
  static inline OnScreenJoystick* Agent = nullptr;

  /// Positions within this distance of the centre read as 0 on both axes.
  float deadZone = 0;

  /// The stick's horizontal position: -1 full left, +1 full right.
  float Horizontal() const;
  /// The stick's vertical position: -1 full down (towards the player), +1 full up.
  float Vertical() const;

  /// Moves the stick; each axis is clamped to [-1, 1].
  void setStick(float horizontal, float vertical);
  /// Lets the stick spring back to the centre.
  void release() { setStick(0, 0); }
  /// Whether the stick is away from the centre.
  bool held() const { return horizontal_ != 0 || vertical_ != 0; }

  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool inDeadZone() const;

  float horizontal_ = 0;
  float vertical_ = 0;
};

}  // namespace engine
