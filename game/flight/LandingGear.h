#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
class RigidBody;
}  // namespace engine

namespace game {

class AeroplaneController;

/// Plays the landing-gear animations of an aircraft as it climbs or descends through a set
/// altitude: "Open" when a climbing aircraft passes above `raiseAtAltitude` (the gear goes up),
/// "Close" when a descending one passes below `lowerAtAltitude`. At most one change per frame.
class LandingGear : public engine::Component {
 public:
  enum class GearState { Raised = -1, Lowered = 1 };

  /// Altitude above which a climbing aircraft raises the gear.
  float raiseAtAltitude = 40;
  /// Altitude below which a descending aircraft lowers the gear.
  float lowerAtAltitude = 40;
  GearState m_State = GearState::Lowered;
  /// The gear's animation controller, with the triggers "Open" and "Close".
  engine::Ref<engine::AnimationController> m_Animator{this, "m_Animator"};
  /// Found on the aircraft object when the scene starts; without both the gear never moves.
  engine::Ref<engine::RigidBody> m_Rigidbody{this, "m_Rigidbody"};
  engine::Ref<AeroplaneController> m_Plane{this, "m_Plane"};

  void onStart() override;
  void onFrame() override;
};

}  // namespace game
