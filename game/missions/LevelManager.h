#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Switches on the level of the chosen mission when the game scene starts. The game scene
/// holds the level objects of every mission, all switched off; the mission flies in the one
/// `GameData::CurrentMission` names.
class LevelManager : public engine::Component {
 public:
  /// The live level manager of the game scene; empty once it is destroyed.
  static inline engine::Ref<LevelManager> Agent{nullptr, "LevelManager.Agent"};

  /// The level object of each mission index, 0 to 16 (16 is the controls tutorial); each
  /// carries a `MissionPath` and an audio source, the level's sound.
  engine::RefList<engine::SceneObject> mLevels{this, "mLevels"};

  /// Publishes this manager in `Agent`.
  void onCreate() override;
  /// Switches on the chosen level, sends "level_start" with "level_index" = mission + 1, and
  /// starts the HUD's target counter at 0/5 in the counting missions (1, 2 and 5).
  void onStart() override;
};

}  // namespace game
