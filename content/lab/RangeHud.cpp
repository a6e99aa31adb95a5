#include "content/lab/RangeHud.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"

namespace content {
namespace {

// Within this the throttle counts as where the lever is.
constexpr float kLeverSlack = 0.005f;
// "Vertical" per unit of throttle still to go: the last tenth of the way is eased into.
constexpr float kLeverGain = 10;

}  // namespace

void RangeHud::SwitchLandingGear() {
  gear = 1;
  engine::Image& light = *LandingGearEnabledImage;
  if (light.isActiveAndEnabled()) {
    aircraft->CloseLandingGear();
    light.setEnabled(false);
  } else {
    aircraft->OpenLandingGear();
    light.setEnabled(true);
  }
}

void RangeHud::BrakesApplied() {
  Break = 1;
}

void RangeHud::onStart() {
  vertical_ = engine::input().axisId("Vertical");
}

void RangeHud::onFrame() {
  float lever = mThrottleSlider->value();
  float gap = lever - aircraft->Throttle();
  float rate = std::clamp(gap * kLeverGain, -1.f, 1.f);
  // At either end of its travel the lever holds the throttle hard against its stop.
  if (lever <= 0) rate = -1;
  if (lever >= 1) rate = 1;
  if (std::abs(gap) < kLeverSlack && lever > 0 && lever < 1) rate = 0;
  engine::input().setAxis(vertical_, rate);
}

}  // namespace content
