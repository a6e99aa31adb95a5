#pragma once

#include <algorithm>
#include <cmath>

namespace game {

/// The throttle lever's law: the rate for the axis "Vertical" (+1 opens, -1 closes, 0 holds)
/// that moves the engine's `throttle` (0 to 1) towards the `lever` setting (0 to 1), easing
/// into the last tenth of the way and holding once within half a percent. At either end of its
/// travel the lever keeps the throttle hard against the stop.
inline float throttleRate(float lever, float throttle) {
  // Within this the throttle counts as where the lever is.
  constexpr float kSlack = 0.005f;
  // Rate per unit of throttle still to go.
  constexpr float kGain = 10;
  if (lever <= 0) return -1;
  if (lever >= 1) return 1;
  float gap = lever - throttle;
  if (std::abs(gap) < kSlack) return 0;
  return std::clamp(gap * kGain, -1.f, 1.f);
}

}  // namespace game
