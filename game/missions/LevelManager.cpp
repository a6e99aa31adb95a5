/*
 * Opens the chosen mission's level and hands it to the rest of the scene. The start step reads the
 * mission index once, publishes the level and its path, and only then sets up the target counter.
 * Other code later asks for the path, and a level without one fails there, not at the start.
 */
#include "game/missions/LevelManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "game/flight/GUIManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"

namespace game {

void LevelManager::onCreate() {
  Agent = this;
}

void LevelManager::onStart() {
  const int mission = GameData::CurrentMission;
  mMission = mission;
  mLevel = mLevels[mission];
  mPath = mLevel->getComponent<MissionPath>();
  // Mission, level and path are already set here, so whatever the switch starts can read them.
  mLevel->setActive(true);
  platform::services().engineAnalytics().customEvent("level_start", {{"level_index", mission + 1}});

  // The counting missions are won by counting targets: race gates, wing points, icebergs.
  if (!MissionData::CountsTargets(mission)) return;
  GUIManager& hud = *GUIManager::Agent;
  // The guard above leaves only missions 1, 2 and 5, so the last branch means mission 5.
  engine::SceneObject& icon = mission == MissionData::kRaceGatesMission    ? *hud.Image_RaceGates
                              : mission == MissionData::kWingPointsMission ? *hud.Image_WingPoints
                                                                           : *hud.Image_Iceberg;
  hud.MissionCounter->setActive(true);
  icon.setActive(true);
  hud.TotalMissionCount = MissionData::kCountedTargets;
  // The count starts at -1, so this first call shows 0/5.
  hud.UpdateMissionCounter();
}

MissionPath& LevelManager::Path() const {
  // An empty reference falls through to a second lookup, which throws with the level's own path in
  // the message.
  if (MissionPath* path = mPath.get()) return *path;
  return PathOf(*mLevel);
}

MissionPath& LevelManager::PathOf(engine::SceneObject& level) {
  auto* path = level.getComponent<MissionPath>();
  if (!path) throw engine::ContentError("level object " + level.path() + " carries no MissionPath");
  return *path;
}

}  // namespace game
