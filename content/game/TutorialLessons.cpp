/*
 * Turns the handler's zone marks, the aircraft's place and the taught controls into the lesson's
 * flags, frame by frame. A flag at -1 is a step in progress and 1 is a step ended; a pause parks
 * it at 0. The held booleans remember which flags were parked, so onFrame restores them before it
 * steps them.
 */
#include "content/game/TutorialLessons.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/HoldButton.h"
#include "game/flight/TutorialBackupCode.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/MissionPath.h"

namespace content {

namespace {
// The zone reports the aircraft when any of its colliders comes in, its nose first: its centre
// counts as inside this far beyond the zone's faces.
constexpr float kAircraftReach = 10;
}  // namespace

bool TutorialLessons::inside(const engine::BoxCollider& zone) const {
  engine::Vector3 d =
      zone.object().transform().inverseTransformPoint(aircraft->transform().position());
  // In the zone's own frame: a zone 40 wide counts the aircraft as inside up to 20 + 10 = 30 from
  // its centre.
  engine::Vector3 half = zone.size() * 0.5f + engine::Vector3::one() * kAircraftReach;
  return std::abs(d.x) <= half.x && std::abs(d.y) <= half.y && std::abs(d.z) <= half.z;
}

void TutorialLessons::step(int handlerFlag, bool& begun, int& flag, const engine::BoxCollider& zone,
                           const engine::HoldButton& control) {
  // Returning here leaves the flag at -1 for the lesson to see before a later frame can end the
  // step.
  if (!begun && handlerFlag == -1) {
    begun = true;
    flag = -1;
    return;
  }
  if (flag != -1) return;
  if ((control.held() && control.isPressable()) || !inside(zone)) flag = 1;
}

namespace {

void holdBack(int& flag, bool& held) {
  if (flag != -1) return;
  flag = 0;
  held = true;
}

void handBack(int& flag, bool& held) {
  // Without this check, resuming would start a step whose flag is 0 only because it has not begun.
  if (!held) return;
  flag = -1;
  held = false;
}

}  // namespace

void TutorialLessons::onFrame() {
  game::TutorialBackupCode& l = *lessons;
  game::TutorialHandler2& h = *handler;
  if (pausePanel->activeInHierarchy()) {
    holdBack(l.ReadyToTakeOff, takeOffHeld_);
    holdBack(l.ReadyToCruise, cruiseHeld_);
    return;
  }
  handBack(l.ReadyToTakeOff, takeOffHeld_);
  handBack(l.ReadyToCruise, cruiseHeld_);
  step(h.ReadyToTakeOff, takeOffBegun_, l.ReadyToTakeOff, *takeOffZone, *takeOffControl);
  step(h.ReadyToCruise, cruiseBegun_, l.ReadyToCruise, *cruiseZone, *cruiseControl);
  if (l.CheckpointReached != 1 && path->index >= 1) l.CheckpointReached = 1;
}

}  // namespace content
