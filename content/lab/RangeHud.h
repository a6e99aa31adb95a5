#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Scrollbar;
}  // namespace engine

namespace game {
class AeroplaneController;
}

namespace content {

/// The flight range's stand-in for the cockpit HUD: the throttle slider, the gear button with
/// its light and the brake button, bound as the game's HUD binds them (a `ThrottleLever` makes
/// the slider the throttle lever). The gear button switches the light and the gear model; the
/// brake button counts presses (the air brakes are the button "Fire1").
class RangeHud : public engine::Component {
 public:
  engine::Ref<engine::Scrollbar> mThrottleSlider{this, "mThrottleSlider"};
  /// Shown while the gear is down.
  engine::Ref<engine::Image> LandingGearEnabledImage{this, "LandingGearEnabledImage"};
  engine::Ref<game::AeroplaneController> aircraft{this, "aircraft"};

  /// 1 once the gear button has been used, 1 once the brake button has been pressed.
  int gear = 0;
  int Break = 0;

  /// The gear button: raises a lowered gear (light off) or lowers a raised one (light on).
  void SwitchLandingGear();
  /// The brake button.
  void BrakesApplied();
};

}  // namespace content
