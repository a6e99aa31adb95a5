#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/flight/ControlsTutorial.h"

namespace game {

/// The tutorial controller the rest of the game addresses: the mission path raises its
/// readiness flags and the mission flow switches its instruction header. It only publishes
/// itself and keeps the physics step length; its operations change nothing.
class TutorialHandler2 : public ControlsTutorial {
 public:
  /// The controller created last; empty once it is destroyed.
  static inline engine::Ref<TutorialHandler2> Agent{nullptr, "TutorialHandler2.Agent"};

  /// Publishes this controller and records the physics step length.
  void onCreate() override;

  /// No effect.
  void DisableAllControlTips();
  /// No effect.
  void DisableAllGameGUI();
  /// A timed sequence that waits 2 s of game time and ends.
  engine::Sequence ShowTiltControls();
};

}  // namespace game
