#include "game/missions/AircraftManager.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"
#include "platform/Minimap.h"

namespace game {

void AircraftManager::onCreate() {
  Agent = this;
  mCurrentAircraft = mAircrafts[GameData::CurrentAircraft];
  mMap->setTarget(*mCurrentAircraft);
}

void AircraftManager::onStart() {
  engine::SceneObject& aircraft = *mCurrentAircraft;
  aircraft.setActive(true);

  // The level manager may not have started yet: the chosen level is looked up here.
  MissionPath& path = LevelManager::PathOf(LevelManager::Agent->mLevels[GameData::CurrentMission]);
  // Local values, not world values: the start marker and the aircraft sit under parents that
  // the scene places alike.
  const engine::Transform& marker = path.InstantiatePosition->transform();
  aircraft.transform().setLocalPosition(marker.localPosition());
  aircraft.transform().setLocalRotation(marker.localRotation());

  Pivot->transform().setLocalPosition(
      engine::checkedAt(Pivotvalues, GameData::CurrentAircraft, this, "Pivotvalues"));
}

}  // namespace game
