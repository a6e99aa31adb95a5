#include "content/game/TutorialLessons.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/HoldButton.h"
#include "game/flight/TutorialBackupCode.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/MissionPath.h"

namespace content {

bool TutorialLessons::inside(const engine::BoxCollider& zone) const {
  engine::Vector3 d =
      zone.object().transform().inverseTransformPoint(aircraft->transform().position());
  engine::Vector3 half = zone.size() * 0.5f;
  return std::abs(d.x) <= half.x && std::abs(d.y) <= half.y && std::abs(d.z) <= half.z;
}

void TutorialLessons::step(int handlerFlag, bool& begun, int& flag, const engine::BoxCollider& zone,
                           const engine::HoldButton& control) {
  if (!begun && handlerFlag == -1) {
    begun = true;
    flag = -1;
    return;
  }
  if (flag != -1) return;
  if ((control.held() && control.isPressable()) || !inside(zone)) flag = 1;
}

void TutorialLessons::onFrame() {
  game::TutorialBackupCode& l = *lessons;
  game::TutorialHandler2& h = *handler;
  step(h.ReadyToTakeOff, takeOffBegun_, l.ReadyToTakeOff, *takeOffZone, *takeOffControl);
  step(h.ReadyToCruise, cruiseBegun_, l.ReadyToCruise, *cruiseZone, *cruiseControl);
  if (l.CheckpointReached != 1 && path->index >= 1) l.CheckpointReached = 1;
}

}  // namespace content
