/*
 * Turns the aircraft's contact reports into mission events. Each callback looks up the rule for
 * the touched object's tag, then acts on the aircraft, the HUD, the mission path or the mission
 * flow. Entering a trigger runs the one-off effects, staying in one judges landings and runway
 * use, and solid contacts decide between drowning, rolling and crashing. Since nothing is
 * remembered between contacts, triggers that must count once are switched off as they are handled.
 */
#include "game/missions/CollisionCheck.h"

#include <string>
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
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/missions/TriggerRule.h"
#include "game/progress/GameData.h"
#include "platform/MinimapItem.h"

namespace game {

namespace {

using Rule = TriggerRule::Rule;
using Cargo = TriggerRule::Cargo;

constexpr double kPopUpSeconds = 1.5;
constexpr double kTargetBreakSeconds = 1;
constexpr double kSprayToCompletionSeconds = 4;
constexpr float kLandedSpeed = 5;
// Water that has sunk the aircraft once; no rule has this tag, so it is an obstacle.
constexpr std::string_view kSunkWater = "WaterFail";

// The contact callbacks all pass through here first, so the code after it can rely on a real
// object.
engine::SceneObject& Touched(const engine::Contact& contact) {
  if (!contact.other) throw engine::ContentError("a contact report without the other party");
  return *contact.other;
}

// The rule of the touched object's tag; null for an obstacle.
const TriggerRule* RuleOf(const engine::SceneObject& touched) {
  return TriggerRule::Find(touched.tag());
}

// A null rule, meaning an obstacle, matches no kind, so callers need no null test of their own.
bool Is(const TriggerRule* rule, Rule kind) {
  return rule && rule->rule == kind;
}

engine::SceneObject& CurrentLevel() {
  return *LevelManager::Agent->mLevel;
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

// Looks the flight model up on this same object at each call and throws rather than returning
// null, so callers can use the reference unchecked.
AeroplaneController& CollisionCheck::Aircraft() const {
  auto* plane = object().getComponent<AeroplaneController>();
  if (!plane) throw engine::ContentError(describe() + ": no AeroplaneController beside it");
  return *plane;
}

// `None` leaves the switch and reaches the throw, so a pick-up, drop or spray row without a cargo
// is reported as an error instead of being passed over.
engine::SceneObject& CollisionCheck::CargoModel(Cargo cargo) const {
  AeroplaneController& plane = Aircraft();
  switch (cargo) {
    case Cargo::Plow:
      return *plane.mPlow;
    case Cargo::Magnet:
      return *plane.mMagnet;
    case Cargo::Humvee:
      return *plane.mHumvee;
    case Cargo::FuelUnit:
      return *plane.mFuelUnit;
    case Cargo::Batteries:
      return *plane.mBatteries;
    case Cargo::Medicalbox:
      return *plane.mMedicalbox;
    case Cargo::Pesticides:
      return *plane.mPesticides;
    case Cargo::None:
      break;
  }
  throw engine::ContentError(describe() + ": a trigger rule without its cargo model");
}

MissionPath& CollisionCheck::Path() {
  return LevelManager::Agent->Path();
}

void CollisionCheck::PlayLevelSound() {
  SoundOf(CurrentLevel()).play();
}

void CollisionCheck::RemoveMarker(engine::SceneObject& touched) {
  // Callers have already switched the touched object off by now, so a missing marker ends their
  // rule partway, before the later steps such as moving the path on.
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
  // The models' own active flags are the record of what is carried: `PickUp` sets them and `Drop`
  // clears them.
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

// Unlike `PickUp`, which moves the path on to its next checkpoint, a drop ends the mission.
void CollisionCheck::Drop(engine::SceneObject& cargo, engine::SceneObject& touched) {
  cargo.setActive(false);
  Path().mAddon->setActive(true);
  touched.setActive(false);
  RemoveMarker(touched);
  // The clock goes off before the report because the result panel copies the HUD's clock text
  // later, after its own delay.
  StopTheClock();
  ReportCompletion();
}

void CollisionCheck::onTriggerEnter(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  AeroplaneController& plane = Aircraft();
  const TriggerRule* rule = RuleOf(touched);
  // This covers trigger volumes as well as solid objects: a new trigger whose tag has no row in
  // the rule table crashes the aircraft on entry.
  if (!rule) {
    plane.BlastAircraft();
    return;
  }

  switch (rule->rule) {
    case Rule::Checkpoint:
      touched.setActive(false);
      RemoveMarker(touched);
      GUIManager::Agent->checkText->setActive(true);
      schedule(&CollisionCheck::CheckPoint, kPopUpSeconds);
      PlayLevelSound();
      Path().NextCheckpoint();
      break;
    case Rule::Target: {
      touched.setActive(false);
      RemoveMarker(touched);
      GUIManager::Agent->Plus1Text->setActive(true);
      schedule(&CollisionCheck::Plus1Text, kPopUpSeconds);
      // The race gates sound their own level's sound for every gate.
      if (LevelManager::Agent->mMission == MissionData::kRaceGatesMission)
        PlayLevelSound();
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
      break;
    }
    case Rule::PickUp:
      PickUp(CargoModel(rule->cargo), touched);
      break;
    case Rule::Drop:
      Drop(CargoModel(rule->cargo), touched);
      break;
    case Rule::Destination:
      touched.setActive(false);
      PlayLevelSound();
      RemoveMarker(touched);
      StopTheClock();
      ReportCompletion();
      break;
    case Rule::Spray:
      // The clock stops at the release, so the four seconds of waiting are not part of the flight
      // time. A crash during the wait still counts as a failure, because the mission flow then
      // refuses the late completion.
      CargoModel(rule->cargo).setActive(true);
      StopTheClock();
      touched.setActive(false);
      // The spray needs time to fall before the mission counts as done.
      schedule(&CollisionCheck::MissionCompleted, kSprayToCompletionSeconds);
      break;
    // This trigger and the cruise one below stay switched on, so entering them again calls the
    // path again.
    case Rule::ReadyToTakeOff:
      Path().ReadyToTakeOff();
      break;
    case Rule::ReadyToCruise:
      Path().ReadyToCruise();
      break;
    case Rule::Water:
      plane.DrownAircraft();
      break;
    case Rule::Runway:
      // Both conditions must hold to pass: none of the five listed cargoes and the gear down. With
      // only the plow attached and the gear down, nothing happens.
      if (CarryingCargo() || !GearDown()) plane.BlastAircraft();
      break;
    case Rule::Landing:
    case Rule::Marker:
      // Landing is judged while inside the zone; tutorial checkpoints only mark the way.
      break;
  }
}

void CollisionCheck::onTriggerStay(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  const TriggerRule* rule = RuleOf(touched);
  if (Is(rule, Rule::Landing)) {
    // Tested on each stay report because the aircraft can enter the zone too fast and slow down
    // inside it. Switching the zone off stops further reports from completing the mission again.
    if (AeroplaneController::Agent->ForwardSpeed() <= kLandedSpeed) {
      touched.setActive(false);
      ReportCompletion();
    }
  } else if (Is(rule, Rule::Runway)) {
    // Repeated while inside, so raising the gear after a correct entry still crashes the aircraft.
    if (CarryingCargo() || !GearDown()) Aircraft().BlastAircraft();
  }
}

void CollisionCheck::onCollisionBegin(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  const TriggerRule* rule = RuleOf(touched);
  // Solid contact with the runway tests only the gear; cargo is judged by the trigger callbacks.
  if (Is(rule, Rule::Water)) {
    Aircraft().DrownAircraft();
  } else if (Is(rule, Rule::Runway) && GearDown()) {
    // A landing on the wheels.
  } else {
    Aircraft().BlastAircraft();
  }
}

// The gear is read afresh on each report, so raising it while rolling turns the next report into a
// crash.
void CollisionCheck::onCollisionContinue(const engine::Contact& contact) {
  engine::SceneObject& touched = Touched(contact);
  const TriggerRule* rule = RuleOf(touched);
  if (Is(rule, Rule::Water)) {
    Aircraft().DrownAircraft();
    // Sinking is reported once through the water; from now on it is an obstacle like any other.
    touched.setTag(std::string(kSunkWater));
  } else if (Is(rule, Rule::Runway) && GearDown()) {
    // Rolling on the runway.
  } else {
    Aircraft().BlastAircraft();
  }
}

// Completing the mission may already have hidden this text; the timer's later call then only sets
// the same state again.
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

// Gives `schedule` a member function to call once the spray has had its time.
void CollisionCheck::MissionCompleted() {
  ReportCompletion();
}

}  // namespace game
