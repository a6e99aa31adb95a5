#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class HoldButton;
class SceneObject;
}  // namespace engine

namespace game {
class MissionPath;
class TutorialBackupCode;
class TutorialHandler2;
}  // namespace game

namespace content {

/// Raises the tutorial flight's readiness flags on its lesson controller (`lessons`) from what
/// the flight itself does, the plain way:
/// - a step starts when the aircraft first enters its zone: the mission path marks the entry on
///   the tutorial handler ("ReadyToTakeOff" or "ReadyToCruise" at -1), and this hands the mark
///   on to the lessons as -1, once a flight (the handler keeps its mark);
/// - the step ends (1) as soon as the player uses the control the step teaches, or else when
///   the aircraft has flown on out of the zone, so that slow motion never outlasts the zone;
/// - the checkpoint step starts (`CheckpointReached` 1) once the path's first checkpoint has
///   been passed;
/// - while the game is paused a step in progress is held back (its flag 0) and handed on again on
///   resuming, so that the lesson's slow motion never sets the clock going under the pause
///   panel. It must run before the lesson's rules in each frame.
class TutorialLessons : public engine::Component {
 public:
  engine::Ref<game::TutorialBackupCode> lessons{this, "lessons"};
  engine::Ref<game::TutorialHandler2> handler{this, "handler"};
  engine::Ref<game::MissionPath> path{this, "path"};
  /// The aircraft flown.
  engine::Ref<engine::SceneObject> aircraft{this, "aircraft"};
  /// The two zones, each with the control its step teaches.
  engine::Ref<engine::BoxCollider> takeOffZone{this, "takeOffZone"};
  engine::Ref<engine::HoldButton> takeOffControl{this, "takeOffControl"};
  engine::Ref<engine::BoxCollider> cruiseZone{this, "cruiseZone"};
  engine::Ref<engine::HoldButton> cruiseControl{this, "cruiseControl"};
  /// The pause panel: the game is paused while it is shown.
  engine::Ref<engine::SceneObject> pausePanel{this, "pausePanel"};

  void onFrame() override;

 private:
  // Hands a zone's entry on, and ends its step; `flag` is the lessons' flag of the step.
  void step(int handlerFlag, bool& begun, int& flag, const engine::BoxCollider& zone,
            const engine::HoldButton& control);
  bool inside(const engine::BoxCollider& zone) const;

  bool takeOffBegun_ = false;
  bool cruiseBegun_ = false;
  bool takeOffHeld_ = false;  // the step was in progress when the game was paused
  bool cruiseHeld_ = false;
};

}  // namespace content
