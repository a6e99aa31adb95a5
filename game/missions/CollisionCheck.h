#pragma once

#include "engine/core/Component.h"
#include "game/missions/TriggerRule.h"

namespace engine {
class SceneObject;
}

namespace game {

class AeroplaneController;
class MissionPath;

/// The rule book of a mission, on every aircraft beside its flight model. From the tag of the
/// trigger or solid object the aircraft touches it passes checkpoints and targets, picks up and
/// drops cargo, lands, completes the mission or crashes the aircraft, by the row of its tag in
/// `TriggerRule`'s table. Anything whose tag has no row is an obstacle. It keeps no state; rules
/// fire on every contact report, also after the mission has ended, and the mission flow decides
/// which reports count.
class CollisionCheck : public engine::Component {
 public:
  void onTriggerEnter(const engine::Contact& contact) override;
  /// Once per physics step inside a trigger: lands in a "Landing" zone at a forward speed of 5
  /// or less; crashes in a "Runway" zone while carrying cargo or with the gear up.
  void onTriggerStay(const engine::Contact& contact) override;
  /// Water drowns; a runway touched with the gear down is fine; anything else blasts.
  void onCollisionBegin(const engine::Contact& contact) override;
  /// As a collision's begin, except that water is re-tagged "WaterFail" after drowning, so
  /// that it counts as an obstacle from then on.
  void onCollisionContinue(const engine::Contact& contact) override;

  /// Hides the HUD's checkpoint pop-up (`checkText`).
  void CheckPoint();
  /// Hides the HUD's final-checkpoint pop-up; nothing in the game schedules it.
  void EndCheckPoint();
  /// Hides the HUD's "+1" pop-up.
  void Plus1Text();
  /// Hides the HUD's cargo-equipped pop-up.
  void EquippedText();
  /// Reports the mission completed to the mission flow.
  void MissionCompleted();

 private:
  AeroplaneController& Aircraft() const;
  engine::SceneObject& CargoModel(TriggerRule::Cargo cargo) const;
  static MissionPath& Path();
  static void PlayLevelSound();
  static void RemoveMarker(engine::SceneObject& touched);
  static bool GearDown();
  bool CarryingCargo() const;
  void PickUp(engine::SceneObject& cargo, engine::SceneObject& touched);
  void Drop(engine::SceneObject& cargo, engine::SceneObject& touched);
};

}  // namespace game
