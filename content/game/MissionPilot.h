#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flight/Autopilot.h"

namespace game {
class MissionPath;
}

namespace content {

/// Flies a mission the way a player follows it: takes off from the start runway, then heads for
/// whichever checkpoint of the path is open now (the one the HUD's instruction and the minimap
/// point at), holding that checkpoint's height, and lands on the runway under a landing zone when
/// the open one is one. Rings it flies through square on, lined up with the way they face; one it
/// flies past without passing it comes round for again. It only commands the autopilot, which
/// works the controls.
class MissionPilot : public engine::Component {
 public:
  engine::Ref<game::Autopilot> autopilot{this, "autopilot"};
  /// The chosen mission's path.
  engine::Ref<game::MissionPath> path{this, "path"};
  /// The runway the flight starts from.
  game::Runway runway;
  /// The world's runways, any of which a landing zone may lie on; a zone is landed on the one
  /// nearest to its centre, and on `runway` when this is empty.
  std::vector<game::Runway> runways;

  /// Of `runways`, the one whose centreline passes nearest to `point` (seen from above).
  const game::Runway& runwayUnder(engine::Vector3 point) const;

  /// The checkpoint the pilot is heading for, -1 before the first.
  int target() const { return target_; }

  void onFrame() override;

 private:
  bool started_ = false;
  int target_ = -1;
  float missedFor_ = 0;  // game seconds since it went past the open checkpoint
};

}  // namespace content
