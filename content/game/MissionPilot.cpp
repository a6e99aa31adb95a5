#include "content/game/MissionPilot.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

// Below this height over the runway the take-off is left to finish before turning.
constexpr float kTurnHeight = 20;
// Checkpoints are flown through at their centre's height; no lower than this.
constexpr float kLowestHeight = 15;

}  // namespace

void MissionPilot::onFrame() {
  game::Autopilot& pilot = *autopilot;
  game::MissionPath& p = *path;
  if (!started_) {
    started_ = true;
    float height = kLowestHeight * 4;
    if (p.Checkpoints.size() > 0)
      height = std::max(kLowestHeight, p.Checkpoints[0].transform().position().y);
    pilot.takeOff(runway, height);
    return;
  }
  if (pilot.phase() == game::AutopilotPhase::TakeOffRoll) return;
  if (pilot.phase() == game::AutopilotPhase::Climb && pilot.heightAboveRunway() < kTurnHeight)
    return;
  if (p.index < 0 || static_cast<size_t>(p.index) >= p.Checkpoints.size()) return;
  if (p.index == target_) return;
  engine::SceneObject& open = p.Checkpoints[p.index];
  if (!open.activeInHierarchy()) return;
  target_ = p.index;
  if (open.hasTag(game::TriggerRule::kLanding)) {
    pilot.land(runway);
  } else {
    engine::Vector3 point = open.transform().position();
    pilot.flyTo(point, std::max(kLowestHeight, point.y));
  }
}

}  // namespace content
