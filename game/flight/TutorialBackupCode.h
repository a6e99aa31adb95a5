#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/flight/ControlsTutorial.h"

namespace game {

/// The controls tutorial's step logic: it darkens the HUD down to the control being taught,
/// unlocks one control after the other, slows time while the player must act and runs a timed
/// sequence of tips. It follows the HUD's progress flags (`GUIManager::Agent`) and its own
/// readiness flags, checked every frame in a fixed order.
///
/// Slow time is time scale 0.2 with a physics step of 0.2 × `fixedDeltaTime`; normal time is
/// time scale 1 with `fixedDeltaTime`. Both keep the number of physics steps per real second.
class TutorialBackupCode : public ControlsTutorial {
 public:
  /// The controller created last; empty once it is destroyed.
  static inline engine::Ref<TutorialBackupCode> Agent{nullptr, "TutorialBackupCode.Agent"};

  /// Publishes this controller and records the physics step length.
  void onCreate() override;
  /// Reads the stored failure count; the pause button works only after a failed attempt.
  void onStart() override;
  /// Darkens the throttle, shows the console, hides the left buttons, locks the HUD's buttons
  /// and shows the radar and throttle tips.
  void onEnable() override;
  /// Applies the lesson's rules, in order; a later rule may undo an earlier one.
  void onFrame() override;

  /// Makes the instructions, brake, gear, speed, take-off, up and tilt buttons unusable.
  void DisableAllGameGUI();
  /// Switches all eleven tips off.
  void DisableAllControlTips();
  /// The tilt tips, the instructions tip (at time scale 0.7) and the left/right controls, one
  /// after the other, waiting in game time.
  engine::Sequence ShowTiltControls();

 private:
  void SlowTime();
  void NormalTime();
};

}  // namespace game
