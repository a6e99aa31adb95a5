#include "content/ThrottleLever.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"

namespace content {
namespace {

// Within this the throttle counts as where the lever is.
constexpr float kLeverSlack = 0.005f;
// "Vertical" per unit of throttle still to go: the last tenth of the way is eased into.
constexpr float kLeverGain = 10;

}  // namespace

void ThrottleLever::onStart() {
  vertical_ = engine::input().axisId("Vertical");
}

void ThrottleLever::onFrame() {
  float lever = slider->value();
  if (engine::UiRect* h = handle.get()) {
    h->setAnchorMin({h->anchorMin().x, lever});
    h->setAnchorMax({h->anchorMax().x, lever});
  }
  const game::AeroplaneController* plane = game::AeroplaneController::Agent.get();
  if (!plane) return;
  float gap = lever - plane->Throttle();
  float rate = std::clamp(gap * kLeverGain, -1.f, 1.f);
  if (lever <= 0) rate = -1;
  if (lever >= 1) rate = 1;
  if (std::abs(gap) < kLeverSlack && lever > 0 && lever < 1) rate = 0;
  engine::input().setAxis(vertical_, rate);
}

}  // namespace content
