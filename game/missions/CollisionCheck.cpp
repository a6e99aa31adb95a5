#include "game/missions/CollisionCheck.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/GUIManager.h"
#include "game/missions/AnimatedTarget.h"
#include "game/missions/AudioManager_Game.h"
#include "game/missions/GameManager.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "platform/MinimapItem.h"

namespace game {

namespace {

constexpr double kPopUpSeconds = 1.5;
constexpr double kTargetBreakSeconds = 1;
constexpr double kSprayToCompletionSeconds = 4;
constexpr float kLandedSpeed = 5;
// Mission 1 plays its own level sound for every gate instead of the shared target-hit sound.
constexpr int kGateMission = 1;

engine::SceneObject& Touched(const engine::Contact& contact) {
  if (!contact.other) throw engine::ContentError("a contact report without the other party");
  return *contact.other;
}

engine::SceneObject& CurrentLevel() {
  return LevelManager::Agent->mLevels[GameData::CurrentMission];
}

engine::AudioSource& SoundOf(engine::SceneObject& level) {
  auto* sound = level.getComponent<engine::AudioSource>();
  if (!sound) throw engine::ContentError("level object " + level.path() + " has no sound");
  return *sound;
}

void StopTheClock() {
  TimerController::Agent->isTimerON = false;
}

void ReportCompletion() {
  GameManager::Agent->MissionCompleted();
}

}  // namespace

AeroplaneController& CollisionCheck::Aircraft() const {
  auto* plane = object().getComponent<AeroplaneController>();
  if (!plane) throw engine::ContentError(describe() + ": no AeroplaneController beside it");
  return *plane;
}

MissionPath& CollisionCheck::Path() {
  engine::SceneObject& level = CurrentLevel();
  auto* path = level.getComponent<MissionPath>();
  if (!path) throw engine::ContentError("level object " + level.path() + " carries no MissionPath");
  return *path;
}

void CollisionCheck::PlayLevelSound() {
  SoundOf(CurrentLevel()).play();
}

void CollisionCheck::RemoveMarker(engine::SceneObject& touched) {
  auto* marker = touched.findChild("Minimap");
  if (!marker)
    throw engine::ContentError(touched.path() + " has no child \"Minimap\" to take off the map");
  platform::MinimapItem::removeIconOf(*marker);
}

bool CollisionCheck::GearDown() {
  return GUIManager::Agent->GearDown();
}

bool CollisionCheck::CarryingCargo() const {
  // The plow and the spray hang under the aircraft too, but may touch the runway.
  const AeroplaneController& plane = Aircraft();
  return plane.mMagnet->activeSelf() || plane.mHumvee->activeSelf() ||
         plane.mFuelUnit->activeSelf() || plane.mBatteries->activeSelf() ||
         plane.mMedicalbox->activeSelf();
}

void CollisionCheck::PickUp(engine::SceneObject& cargo, engine::SceneObject& touched) {
  cargo.setActive(true);
  touched.setActive(false);
  RemoveMarker(touched);
  GUIManager::Agent->EquippedText->setActive(true);
  schedule(&CollisionCheck::EquippedText, kPopUpSeconds);
  PlayLevelSound();
  Path().NextCheckpoint();
}

void CollisionCheck::Drop(engine::SceneObject& cargo, engine::SceneObject& touched) {
  cargo.setActive(false);
  Path().mAddon->setActive(true);
  touched.setActive(false);
  RemoveMarker(touched);
  StopTheClock();
  ReportCompletion();
}

void CollisionCheck::onTriggerEnter(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  const std::string_view tag = touched.tag();
  AeroplaneController& plane = Aircraft();

  if (tag == "Checkpoint") {
    touched.setActive(false);
    RemoveMarker(touched);
    GUIManager::Agent->checkText->setActive(true);
    schedule(&CollisionCheck::CheckPoint, kPopUpSeconds);
    PlayLevelSound();
    Path().NextCheckpoint();
  } else if (tag == "Target") {
    touched.setActive(false);
    RemoveMarker(touched);
    GUIManager::Agent->Plus1Text->setActive(true);
    schedule(&CollisionCheck::Plus1Text, kPopUpSeconds);
    if (GameData::CurrentMission == kGateMission)
      SoundOf(LevelManager::Agent->mLevels[kGateMission]).play();
    else
      AudioManager_Game::instance->mTargetHit->play();
    auto* target = touched.getComponent<AnimatedTarget>();
    if (!target)
      throw engine::ContentError("target " + touched.path() + " carries no AnimatedTarget");
    engine::SceneObject& breakAnimation = *target->AnimTarget;
    breakAnimation.setActive(true);
    engine().destroy(breakAnimation, kTargetBreakSeconds);
    // The counter's own total decides completion; without a counting mission the total stays
    // at -1 and is never reached.
    if (GUIManager::Agent->MissionCounter.get()) GUIManager::Agent->UpdateMissionCounter();
    Path().NextCheckpoint();
  } else if (tag == "Plow") {
    PickUp(*plane.mPlow, touched);
  } else if (tag == "Humvee") {
    PickUp(*plane.mHumvee, touched);
  } else if (tag == "FuelUnit") {
    PickUp(*plane.mFuelUnit, touched);
  } else if (tag == "Battery") {
    PickUp(*plane.mBatteries, touched);
  } else if (tag == "Medicalbox") {
    PickUp(*plane.mMedicalbox, touched);
  } else if (tag == "MagnetHumvee" || tag == "MagnetFuelUnit" || tag == "MagnetBattery" ||
             tag == "MagnetMedicalbox") {
    PickUp(*plane.mMagnet, touched);
  } else if (tag == "HumveeDrop") {
    Drop(*plane.mHumvee, touched);
  } else if (tag == "FuelUnitDrop") {
    Drop(*plane.mFuelUnit, touched);
  } else if (tag == "BatteryDrop") {
    Drop(*plane.mBatteries, touched);
  } else if (tag == "MedicalboxDrop") {
    Drop(*plane.mMedicalbox, touched);
  } else if (tag == "Destination") {
    touched.setActive(false);
    PlayLevelSound();
    RemoveMarker(touched);
    StopTheClock();
    ReportCompletion();
  } else if (tag == "WaterDrop" || tag == "Pesticides") {
    plane.mPesticides->setActive(true);
    StopTheClock();
    touched.setActive(false);
    // The spray needs time to fall before the mission counts as done.
    schedule(&CollisionCheck::MissionCompleted, kSprayToCompletionSeconds);
  } else if (tag == "ReadyToTakeOff") {
    Path().ReadyToTakeOff();
  } else if (tag == "ReadyToCruise") {
    Path().ReadyToCruise();
  } else if (tag == "Water") {
    plane.DrownAircraft();
  } else if (tag == "Runway") {
    if (CarryingCargo() || !GearDown()) plane.BlastAircraft();
  } else if (tag == "Landing" || tag == "TutorialCheckpoint") {
    // Landing is judged while inside the zone; tutorial checkpoints only mark the way.
  } else {
    plane.BlastAircraft();
  }
}

void CollisionCheck::onTriggerStay(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  if (touched.hasTag("Landing")) {
    if (AeroplaneController::Agent->ForwardSpeed() <= kLandedSpeed) {
      touched.setActive(false);
      ReportCompletion();
    }
  } else if (touched.hasTag("Runway")) {
    if (CarryingCargo() || !GearDown()) Aircraft().BlastAircraft();
  }
}

void CollisionCheck::onCollisionBegin(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  if (touched.hasTag("Water")) {
    Aircraft().DrownAircraft();
  } else if (touched.hasTag("Runway") && GearDown()) {
    // A landing on the wheels.
  } else {
    Aircraft().BlastAircraft();
  }
}

void CollisionCheck::onCollisionContinue(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  if (touched.hasTag("Water")) {
    Aircraft().DrownAircraft();
    // Sinking is reported once through the water; from now on it is an obstacle like any other.
    touched.setTag("WaterFail");
  } else if (touched.hasTag("Runway") && GearDown()) {
    // Rolling on the runway.
  } else {
    Aircraft().BlastAircraft();
  }
}

void CollisionCheck::CheckPoint() {
  GUIManager::Agent->checkText->setActive(false);
}

void CollisionCheck::EndCheckPoint() {
  GUIManager::Agent->EndCheckPoint->setActive(false);
}

void CollisionCheck::Plus1Text() {
  GUIManager::Agent->Plus1Text->setActive(false);
}

void CollisionCheck::EquippedText() {
  GUIManager::Agent->EquippedText->setActive(false);
}

void CollisionCheck::MissionCompleted() {
  ReportCompletion();
}

}  // namespace game
