#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/MissionPath.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Switches on the level of the chosen mission when the game scene starts. The game scene
/// holds the level object of the mission `GameData::CurrentMission` names, switched off, and
/// the mission flies in it.
class LevelManager : public engine::Component {
 public:
  /// The live level manager of the game scene; empty once it is destroyed.
  static inline engine::Ref<LevelManager> Agent{nullptr, "LevelManager.Agent"};

  /// The level object of each mission index, 0 to 16 (16 is the controls tutorial); each
  /// carries a `MissionPath` and an audio source, the level's sound. Only the chosen mission's
  /// place need be filled.
  engine::RefList<engine::SceneObject> mLevels{this, "mLevels"};

  /// The level in flight, published once as the scene starts: the mission
  /// `GameData::CurrentMission` named then (-1 before), its level object and that level's path.
  /// The collision rules read it on every contact.
  int mMission = -1;
  engine::Ref<engine::SceneObject> mLevel{this, "mLevel"};
  /// Empty when the level carries no path; `Path()` then says so.
  engine::Ref<MissionPath> mPath{this, "mPath"};

  /// Publishes this manager in `Agent`.
  void onCreate() override;
  /// Publishes the level in flight, switches it on, sends "level_start" with "level_index" =
  /// mission + 1, and starts the HUD's target counter at 0/5 in the counting missions.
  void onStart() override;

  /// The path of the level in flight; a content error when that level carries none.
  MissionPath& Path() const;
  /// The path on `level`; a content error when it carries none.
  static MissionPath& PathOf(engine::SceneObject& level);
};

}  // namespace game
