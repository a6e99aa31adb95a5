#include "content/GearModel.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"

namespace content {

bool GearModel::wantedDown() const {
  return pilotDown_ && !stowed_;
}

void GearModel::onLateFrame() {
  bool pilotDown = animator->state() != "Retracted";
  bool raised = altitude.get() && altitude->state() == "Raised";
  // A change of either controller is the latest word; the pilot's gear-down call brings the
  // legs out even when the aircraft is still up high.
  if (raised != altitudeRaised_) stowed_ = raised;
  if (pilotDown && !pilotDown_) stowed_ = false;
  pilotDown_ = pilotDown;
  altitudeRaised_ = raised;
  float wanted = wantedDown() ? 1.f : 0.f;
  float step = foldRate * engine::time().deltaTime();
  extended_ =
      wanted > extended_ ? std::min(wanted, extended_ + step) : std::max(wanted, extended_ - step);
  // Folded all the way, the legs are out of sight: nothing is drawn of them.
  bool shown = extended_ > 0.02f;
  if (legs->activeSelf() != shown) legs->setActive(shown);
  if (!shown) return;
  legs->transform().setLocalScale({1, extended_, 1});
  for (Tyre& t : tyres) {
    engine::Vector3 at = t.tyre->transform().localPosition();
    at.y = t.mountY - (t.wheel->suspensionDistance() - t.wheel->compression());
    t.tyre->transform().setLocalPosition(at);
  }
}

}  // namespace content
