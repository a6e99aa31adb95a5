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
    // Drawn where the slider's own handle takes the finger: its centre travels between half a
    // handle in from either end of the track, never past the track's ends.
    float along = slider->size() / 2 + lever * (1 - slider->size());
    h->setAnchorMin({h->anchorMin().x, along});
    h->setAnchorMax({h->anchorMax().x, along});
  }
  const game::AeroplaneController* plane = game::AeroplaneController::Agent.get();
  if (!plane) return;
  engine::input().setAxis(vertical_, game::throttleRate(lever, plane->Throttle()));
}

}  // namespace content
