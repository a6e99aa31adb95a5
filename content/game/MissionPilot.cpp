#include "content/game/MissionPilot.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

// Below this height over the runway the take-off is left to finish before turning.
constexpr float kTurnHeight = 20;
// Checkpoints are flown through at their centre's height; no lower than this.
constexpr float kLowestHeight = 15;
// Game seconds past a checkpoint it missed before the pilot comes round for it again.
constexpr float kRetryAfter = 3;
// ... and the distance it first flies on, so that it comes back round with room to line up.
constexpr float kRetryDistance = 700;

// Horizontal distance from `point` to the centreline of `r`, between its ends.
float distanceToCentreline(const game::Runway& r, engine::Vector3 point) {
  engine::Vector3 a{r.threshold.x, 0, r.threshold.z};
  engine::Vector3 b{r.end.x, 0, r.end.z};
  engine::Vector3 p{point.x, 0, point.z};
  engine::Vector3 ab = b - a;
  float length = dot(ab, ab);
  float t = length > 0 ? std::clamp(dot(p - a, ab) / length, 0.f, 1.f) : 0;
  return (p - (a + ab * t)).magnitude();
}

}  // namespace

const game::Runway& MissionPilot::runwayUnder(engine::Vector3 point) const {
  const game::Runway* best = &runway;
  float nearest = std::numeric_limits<float>::infinity();
  for (const game::Runway& r : runways) {
    float d = distanceToCentreline(r, point);
    if (d < nearest) {
      nearest = d;
      best = &r;
    }
  }
  return *best;
}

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
  if (p.index == target_) {
    // Gone past the open checkpoint without passing it: turn round and try it again, as a
    // player would.
    engine::Vector3 away =
        p.Checkpoints[p.index].transform().position() - pilot.aircraft->transform().position();
    away.y = 0;
    missedFor_ = pilot.arrived() ? missedFor_ + engine::time().deltaTime() : 0;
    if (missedFor_ < kRetryAfter || away.magnitude() < kRetryDistance) return;
  }
  missedFor_ = 0;
  engine::SceneObject& open = p.Checkpoints[p.index];
  if (!open.activeInHierarchy()) return;
  target_ = p.index;
  if (open.hasTag(game::TriggerRule::kLanding)) {
    pilot.land(runwayUnder(open.transform().position()));
  } else {
    engine::Vector3 point = open.transform().position();
    float height = std::max(kLowestHeight, point.y);
    // A hoop is flown through square on, along the way it faces; a zone is flown into.
    if (open.findChild("Hoop"))
      pilot.flyThrough(point, open.transform().forward(), height);
    else
      pilot.flyTo(point, height);
  }
}

}  // namespace content
