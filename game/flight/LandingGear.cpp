/*
 * Compares the aircraft's altitude and vertical speed with two thresholds each frame and fires an
 * animation trigger when the remembered gear state flips.
 */
#include "game/flight/LandingGear.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/AeroplaneController.h"

namespace game {

void LandingGear::onStart() {
  m_Plane = object().getComponent<AeroplaneController>();
  m_Rigidbody = object().getComponent<engine::RigidBody>();
}

void LandingGear::onFrame() {
  if (!m_Plane.get() || !m_Rigidbody.get()) return;
  float altitude = m_Plane->Altitude();
  float verticalSpeed = m_Rigidbody->velocity().y;
  // The trigger names are the animation's own: here "Open" goes with raising the gear.
  if (m_State == GearState::Lowered && altitude > raiseAtAltitude && verticalSpeed > 0) {
    m_State = GearState::Raised;
    m_Animator->setTrigger("Open");
  }
  // The vertical speed read above cannot be both positive and negative, so a raise made this frame
  // is not undone here, even with lowerAtAltitude set above raiseAtAltitude.
  if (m_State == GearState::Raised && altitude < lowerAtAltitude && verticalSpeed < 0) {
    m_State = GearState::Lowered;
    m_Animator->setTrigger("Close");
  }
}

}  // namespace game
