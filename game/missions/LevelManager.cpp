#include "game/missions/LevelManager.h"

#include "engine/core/SceneObject.h"
#include "game/flight/GUIManager.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"

namespace game {

namespace {
constexpr int kCountedTargets = 5;
}

void LevelManager::onCreate() {
  Agent = this;
}

void LevelManager::onStart() {
  const int mission = GameData::CurrentMission;
  mLevels[mission].setActive(true);
  platform::services().engineAnalytics().customEvent("level_start", {{"level_index", mission + 1}});

  // Missions 1, 2 and 5 are won by counting targets: race gates, wing points, icebergs.
  engine::SceneObject* icon = nullptr;
  GUIManager* hud = nullptr;
  switch (mission) {
    case 1:
      hud = &*GUIManager::Agent;
      icon = &*hud->Image_RaceGates;
      break;
    case 2:
      hud = &*GUIManager::Agent;
      icon = &*hud->Image_WingPoints;
      break;
    case 5:
      hud = &*GUIManager::Agent;
      icon = &*hud->Image_Iceberg;
      break;
    default:
      return;
  }
  hud->MissionCounter->setActive(true);
  icon->setActive(true);
  hud->TotalMissionCount = kCountedTargets;
  // The count starts at -1, so this first call shows 0/5.
  hud->UpdateMissionCounter();
}

}  // namespace game
