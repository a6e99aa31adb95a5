#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The checkpoint path of one mission, on the mission's level object. It opens the checkpoint
/// at `index` when the level is switched on and shows the first instruction 2 s of real time
/// later; the collision rules then walk it forward with `NextCheckpoint`.
class MissionPath : public engine::Component {
 public:
  /// The checkpoint open now; the scene gives its starting value (0 for the first checkpoint).
  /// Only moves forward, and keeps counting past the last checkpoint.
  int index = 0;
  /// The path's trigger objects in flying order, all switched off in the scene.
  engine::RefList<engine::SceneObject> Checkpoints{this, "Checkpoints"};
  /// The instruction shown when the checkpoint of the same index opens.
  std::vector<std::string> mInstructions;
  /// The aircraft's start marker; its local position and rotation are copied to the aircraft.
  engine::Ref<engine::SceneObject> InstantiatePosition{this, "InstantiatePosition"};
  /// Switched on when cargo is delivered.
  engine::Ref<engine::SceneObject> mAddon{this, "mAddon"};

  /// Opens `Checkpoints[index]` and starts `ShowFirstInstructionText`.
  void onStart() override;

  /// Opens the next checkpoint and shows its instruction on the HUD; past the last one only
  /// `index` moves. The checkpoint just passed stays as the caller left it.
  void NextCheckpoint();
  /// Marks the tutorial's take-off step as reached (`TutorialHandler2::ReadyToTakeOff` = -1).
  void ReadyToTakeOff();
  /// Marks the tutorial's cruise step as reached (`TutorialHandler2::ReadyToCruise` = -1).
  void ReadyToCruise();
  /// Lets the tutorial hand over the controls (`TutorialHandler2::ActiveControls` = 1); bound in
  /// the scene.
  void ActiveControls();
  /// Waits 2 s of real time (so also while paused), then shows `mInstructions[0]` on the HUD,
  /// whatever the starting `index`.
  engine::Sequence ShowFirstInstructionText();
};

}  // namespace game
