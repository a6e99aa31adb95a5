/*
 * Walks a mission through its checkpoints, switching on one trigger at a time and putting the
 * matching instruction on the HUD. The first instruction comes from a delayed sequence, the later
 * ones at once with each step.
 */
#include "game/missions/MissionPath.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TutorialHandler2.h"

namespace game {

namespace {
constexpr double kFirstInstructionDelay = 2;  // real seconds
}

void MissionPath::onStart() {
  Checkpoints[index].setActive(true);
  startSequence(ShowFirstInstructionText());
}

void MissionPath::NextCheckpoint() {
  ++index;
  // The cast keeps the comparison signed. With 4 checkpoints, the step from index 3 to 4 returns
  // here and leaves the last instruction showing.
  if (index > static_cast<int>(Checkpoints.size()) - 1) return;
  Checkpoints[index].setActive(true);
  GUIManager::Agent->InstructionText->setText(
      engine::checkedAt(mInstructions, index, this, "mInstructions"));
}

void MissionPath::ReadyToTakeOff() {
  TutorialHandler2::Agent->ReadyToTakeOff = -1;
}

void MissionPath::ReadyToCruise() {
  TutorialHandler2::Agent->ReadyToCruise = -1;
}

void MissionPath::ActiveControls() {
  TutorialHandler2::Agent->ActiveControls = 1;
}

engine::Sequence MissionPath::ShowFirstInstructionText() {
  co_await engine::WaitRealSeconds{kFirstInstructionDelay};
  GUIManager::Agent->InstructionText->setText(
      engine::checkedAt(mInstructions, 0, this, "mInstructions"));
}

}  // namespace game
