/*
 * Computes the aircraft's motion one physics step at a time and handles the end of the flight.
 * `Move` stores the inputs in members and runs a fixed chain of steps that read what earlier ones
 * left there: the angles feed auto-level, the forward speed feeds drag, alignment and lift, and
 * the alignment factor feeds lift and torque. `onStart` has to come first, since it finds the
 * rigid body and the drag values the steps build on. A blast or a drowning cuts the power through
 * the same members, and `delayoff` finally takes the body out of the simulation's hands.
 */
#include "game/flight/AeroplaneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/tween/Tween.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/missions/GameManager.h"
#include "game/progress/GameData.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kWheelMotorTorque = 0.18f;
// The altitude ray starts this far below the aircraft so that it cannot hit the aircraft itself.
constexpr float kAltitudeRayOffset = 10;
constexpr float kHiSpeedEffectSpeed = 50;
constexpr float kDrownDepth = -5;
constexpr float kDrownSeconds = 1;

// Turns a missing component into a content error that names the asking component, the object's
// path and the missing part, instead of a null dereference.
template <class T>
T& RequireOn(const engine::Component& owner, engine::SceneObject& object, const char* what) {
  if (T* found = object.getComponent<T>()) return *found;
  throw engine::ContentError(
      fmt::format("{}: {} has no {}", owner.describe(), object.path(), what));
}

}  // namespace

void AeroplaneController::onCreate() {
  Agent = this;
}

void AeroplaneController::onStart() {
  blastAudioPlayed = false;
  m_Rigidbody = object().getComponent<engine::RigidBody>();
  if (engine::RigidBody* body = m_Rigidbody.get()) {
    // `CalculateDrag` overwrites both values on the body, so the originals are kept as its base.
    // Reading them back from the body would compound the drag step after step.
    m_OriginalDrag = body->drag();
    m_OriginalAngularDrag = body->angularDrag();
  }
  std::vector<engine::WheelCollider*> wheels;
  for (size_t i = 0; i < object().childCount(); ++i) {
    wheels.clear();
    object().child(i).getComponentsInChildren(wheels);
    for (engine::WheelCollider* wheel : wheels)
      wheel->setMotorTorque(kWheelMotorTorque);
  }
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool airBrakes) {
  float dt = engine::time().fixedDeltaTime();
  rollInput_ = rollInput;
  pitchInput_ = pitchInput;
  yawInput_ = yawInput;
  throttleInput_ = throttleInput;
  airBrakes_ = airBrakes;

  // The clamp comes before auto-level, which writes its own values into the same members, so those
  // are not limited to [-1, 1].
  ClampInputs();
  CalculateRollAndPitchAngles();
  AutoLevel();
  CalculateForwardSpeed();
  ControlThrottle(dt);
  CalculateDrag();
  CaluclateAerodynamicEffect(dt);
  CalculateLinearForces();
  CalculateTorque();
  CalculateAltitude();
}

void AeroplaneController::ClampInputs() {
  rollInput_ = std::clamp(rollInput_, -1.f, 1.f);
  pitchInput_ = std::clamp(pitchInput_, -1.f, 1.f);
  yawInput_ = std::clamp(yawInput_, -1.f, 1.f);
  throttleInput_ = std::clamp(throttleInput_, -1.f, 1.f);
}

// Expresses level directions in the aircraft's own axes and reads the angles from them. With the
// nose 30 degrees below the horizon, level forward lies above the nose, so its local y is positive
// and the pitch angle is about +0.52. A vertical nose leaves both angles as the previous step set
// them.
void AeroplaneController::CalculateRollAndPitchAngles() {
  Vector3 flatForward = transform().forward();
  flatForward.y = 0;
  // With the nose straight up or down there is no heading to measure against.
  if (flatForward.sqrMagnitude() == 0) return;
  flatForward = flatForward.normalized();
  Vector3 localFlatForward = transform().inverseTransformDirection(flatForward);
  pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
  // Up cross forward points right; with the operands swapped the roll angle would be half a turn
  // off.
  Vector3 flatRight = cross(Vector3::up(), flatForward);
  Vector3 localFlatRight = transform().inverseTransformDirection(flatRight);
  rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
  // The sine peaks at a 90 degree bank and returns to 0 upside down, where banking turns the
  // aircraft no more.
  m_BankedTurnAmount = std::sin(rollAngle_);
  // Only an untouched axis levels itself: any input at all, however small, is the player's.
  if (rollInput_ == 0) rollInput_ = -rollAngle_ * m_AutoRollLevel;
  if (pitchInput_ == 0) {
    // Squaring makes the nose-up part the same for left and right banks. Banked 30 degrees with a
    // level nose and default tuning, the input is -(0.5 * 0.5 * 0.5) = -0.125.
    pitchInput_ = -pitchAngle_ * m_AutoPitchLevel -
                  std::abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
  }
}

void AeroplaneController::CalculateForwardSpeed() {
  engine::RigidBody* body = m_Rigidbody.get();
  if (!body) return;
  Vector3 localVelocity = transform().inverseTransformDirection(body->velocity());
  // Moving backwards counts as 0, which also removes the lift, torque and angular drag derived
  // from this speed.
  forwardSpeed_ = std::max(0.f, localVelocity.z);
  HiSpeedEffect->setActive(forwardSpeed_ > kHiSpeedEffectSpeed);
}

void AeroplaneController::ControlThrottle(float dt) {
  // At the default rate of 0.3 this lowers the throttle by 0.15 a second, so full throttle takes
  // about 6.7 seconds to run out.
  if (m_Immobilized) throttleInput_ = -0.5f;
  throttle_ = engine::clamp01(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed);
  enginePower_ = throttle_ * m_MaxEnginePower * m_MaxEnginePower_Multiplier;
}

void AeroplaneController::CalculateDrag() {
  engine::RigidBody* body = m_Rigidbody.get();
  if (!body) return;
  // The brakes multiply the whole sum. At speed 100 the default factor adds 0.1, so an original
  // drag of 0.05 becomes 0.15, or 0.45 with the brakes on.
  float extraDrag = body->velocity().magnitude() * m_DragIncreaseFactor;
  body->setDrag(airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect
                           : m_OriginalDrag + extraDrag);
  // Spin is damped harder the faster the aircraft flies, as the air holds it steadier.
  body->setAngularDrag(m_OriginalAngularDrag * forwardSpeed_);
}

void AeroplaneController::CaluclateAerodynamicEffect(float dt) {
  engine::RigidBody* body = m_Rigidbody.get();
  if (!body) return;
  Vector3 velocity = body->velocity();
  // Without a velocity there is no direction of travel to compare with the nose or to turn
  // towards.
  if (velocity.magnitude() <= 0) return;
  float alignment = dot(transform().forward(), velocity.normalized());
  // Gives 1 along the nose, 0.25 at 60 degrees off it and 0 sideways. Flying straight backwards
  // also gives 1, but the forward speed is then 0 and cancels the terms that use it.
  m_AeroFactor = alignment * alignment;
  // The share grows with speed: at 100, well aligned, with the default effect and a step of 0.02
  // s, it is 100 * 1 * 0.02 * 0.02 = 0.04.
  Vector3 aligned =
      engine::lerp(velocity, transform().forward() * forwardSpeed_,
                   engine::clamp01(forwardSpeed_ * m_AeroFactor * m_AerodynamicEffect * dt));
  body->setVelocity(aligned);
  // The nose follows the corrected velocity by a share that does not depend on speed.
  body->setRotation(engine::slerp(body->rotation(),
                                  Quaternion::lookRotation(aligned, transform().up()),
                                  m_AerodynamicEffect * dt));
}

void AeroplaneController::CalculateLinearForces() {
  engine::RigidBody* body = m_Rigidbody.get();
  if (!body) return;
  Vector3 forces = transform().forward() * enginePower_;
  // Perpendicular to both the travel and the wings, so level flight is lifted straight up and a
  // bank tilts the lift sideways.
  Vector3 liftDirection = cross(body->velocity(), transform().right()).normalized();
  // 1 at rest, falling to 0 at the zero-lift speed (and 0 throughout when that speed is 0).
  float zeroLiftFactor = engine::inverseLerp(m_ZeroLiftSpeed, 0, forwardSpeed_);
  // With default tuning, speed 100 and full alignment, this is 100 * 100 * 0.002 * 2/3, about
  // 13.3.
  float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
  forces += liftDirection * liftPower;
  body->addForce(forces);
}

void AeroplaneController::CalculateTorque() {
  engine::RigidBody* body = m_Rigidbody.get();
  if (!body) return;
  // Roll is subtracted because a positive turn about the forward axis raises the right wing, while
  // a positive roll input lowers it.
  Vector3 torque = transform().right() * (pitchInput_ * m_PitchEffect) +
                   transform().up() * (yawInput_ * m_YawEffect) -
                   transform().forward() * (rollInput_ * m_RollEffect) +
                   transform().up() * (m_BankedTurnAmount * m_BankedTurnEffect);
  // Control authority comes from the airflow over the surfaces: none at rest or sideways.
  body->addTorque(torque * (forwardSpeed_ * m_AeroFactor));
}

void AeroplaneController::CalculateAltitude() {
  Vector3 position = transform().position();
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(engine().scene());
  // Below 10 units the ray starts under the ground surface and misses it, so a low aircraft
  // reports its world height.
  auto hit = world.raycast(position + Vector3::down() * kAltitudeRayOffset, Vector3::down());
  // The offset is added back because the hit distance counts from the lowered start: a hit at 40
  // means an altitude of 50.
  altitude_ = hit ? hit->distance + kAltitudeRayOffset : position.y;
}

void AeroplaneController::OpenLandingGear() {
  engine::SceneObject* gear = LandingGearObj.get();
  if (!gear) return;
  RequireOn<engine::AnimationController>(*this, *gear, "animation controller").setTrigger("Open");
}

void AeroplaneController::CloseLandingGear() {
  engine::SceneObject* gear = LandingGearObj.get();
  if (!gear) return;
  RequireOn<engine::AnimationController>(*this, *gear, "animation controller").setTrigger("Close");
}

void AeroplaneController::BlastAircraft() {
  VibrateIfWanted();
  GameManager::Agent->MissionFailed();
  ColliderObject->setActive(false);
  m_Immobilized = true;
  // The first audio source of the aircraft holds the blast; repeated crash reports of the same
  // wreck must not restart it.
  auto& blast = RequireOn<engine::AudioSource>(*this, object(), "audio source for the blast");
  // The flag still holds after the sound has ended, when `isPlaying` alone would let it start
  // again.
  if (!blast.isPlaying() && !blastAudioPlayed) {
    blast.play();
    blastAudioPlayed = true;
  }
  AircraftBody->setActive(false);
  FracturedBody->setActive(true);
  BlastEffect->setActive(true);
  // The next `Move` then computes zero engine power whatever the throttle. `Reset` does not
  // restore this value.
  m_MaxEnginePower = 0;
  HideCargo();
  startSequence(delayoff());
}

void AeroplaneController::DrownAircraft() {
  VibrateIfWanted();
  GameManager::Agent->MissionFailed();
  m_Immobilized = true;
  // The tween keeps moving the body after it turns kinematic, so the wreck sinks out of sight.
  engine::Tween::moveY(object(), kDrownDepth, kDrownSeconds);
  ColliderObject->setActive(false);
  m_MaxEnginePower = 0;
  HideCargo();
  startSequence(delayoff());
  WaterSplash->setActive(true);
  RequireOn<engine::AudioSource>(*this, *WaterSplash, "audio source").play();
  // Unlike in a blast, the intact body stays shown, because the drowning animation plays on it.
  auto& animation =
      RequireOn<engine::AnimationController>(*this, *AircraftBody, "animation controller");
  animation.setEnabled(true);
  animation.setTrigger("Drown");
}

void AeroplaneController::ShutDown() {
  RequireOn<AeroplaneAudio>(*this, object(), "AeroplaneAudio").MuteAudio();
  startSequence(delayoff());
}

void AeroplaneController::VibrateIfWanted() {
  if (GameData::GetDefaultVibration() == "YES") engine::device().vibrate();
}

// Hides every cargo model without asking which one is carried. A new cargo model has to be added
// here, or it would stay under the wreck.
void AeroplaneController::HideCargo() {
  mMagnet->setActive(false);
  mMedicalbox->setActive(false);
  mHumvee->setActive(false);
  mPlow->setActive(false);
  mFuelUnit->setActive(false);
  mBatteries->setActive(false);
  mPesticides->setActive(false);
}

engine::Sequence AeroplaneController::delayoff() {
  // Real time: the mission flow may have slowed or stopped the game clock by now.
  co_await engine::WaitRealSeconds{0.1};
  // A kinematic body no longer responds to the forces and torque that `Move` adds, which is what
  // freezes the aircraft.
  m_Rigidbody->setKinematic(true);
}

}  // namespace game
