#include "content/ThrottleLever.h"

#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/ThrottleRate.h"

namespace content {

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
  engine::input().setAxis(vertical_, game::throttleRate(lever, plane->Throttle()));
}

}  // namespace content
