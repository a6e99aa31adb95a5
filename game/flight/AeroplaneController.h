#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/flight/AeroplaneTuning.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

/// The flight model of the player's aircraft, on the aircraft's root object beside its rigid
/// body. Each physics step the flight input hands it the controls through `Move`; it turns them
/// into thrust, lift, drag, velocity alignment and turning torque, and publishes the flight state
/// for the HUD and the aircraft effects. It also owns the aircraft's end of flight: the crash
/// (`BlastAircraft`), sinking (`DrownAircraft`) and the freeze at mission end (`ShutDown`).
///
/// World frame: left-handed, y up; local axes right (x), up (y), forward (z). Angles are in
/// radians, speeds in world units per second. A positive roll input rolls right (right wing
/// down), a positive pitch input pitches the nose down, a positive yaw input turns the nose
/// right; `RollAngle` is positive banked right, `PitchAngle` positive with the nose below the
/// horizon.
class AeroplaneController : public engine::Component, public AeroplaneTuning {
 public:
  /// The flight model created last; empty once it is destroyed.
  static inline engine::Ref<AeroplaneController> Agent{nullptr, "AeroplaneController.Agent"};

  /// Speed switch of the HUD: 1 or 2, multiplies the engine force.
  float m_MaxEnginePower_Multiplier = 1;
  // The tuning proper (m_MaxEnginePower, m_Lift ... m_DragIncreaseFactor) comes from
  // AeroplaneTuning, per aircraft; the scene may change any of it.

  /// Set by a crash: the throttle then winds down by itself whatever the input.
  bool m_Immobilized = false;

  // Scene parts; every aircraft model supplies all of them.
  /// The landing-gear model, animated with the triggers "Open" (extend) and "Close" (retract).
  engine::Ref<engine::SceneObject> LandingGearObj{this, "LandingGearObj"};
  /// Shown while the forward speed is above 50.
  engine::Ref<engine::SceneObject> HiSpeedEffect{this, "HiSpeedEffect"};
  /// The intact model; its animation controller, disabled until a drown, has "Drown".
  engine::Ref<engine::SceneObject> AircraftBody{this, "AircraftBody"};
  /// The pre-broken model, shown by a blast.
  engine::Ref<engine::SceneObject> FracturedBody{this, "FracturedBody"};
  engine::Ref<engine::SceneObject> BlastEffect{this, "BlastEffect"};
  /// Carries the aircraft's colliders; switched off by a crash.
  engine::Ref<engine::SceneObject> ColliderObject{this, "ColliderObject"};
  /// The water splash, with its own audio source; shown by a drown.
  engine::Ref<engine::SceneObject> WaterSplash{this, "WaterSplash"};
  // The cargo models hung under the aircraft, hidden until that cargo is picked up.
  engine::Ref<engine::SceneObject> mPlow{this, "mPlow"};
  engine::Ref<engine::SceneObject> mMagnet{this, "mMagnet"};
  engine::Ref<engine::SceneObject> mHumvee{this, "mHumvee"};
  engine::Ref<engine::SceneObject> mFuelUnit{this, "mFuelUnit"};
  engine::Ref<engine::SceneObject> mBatteries{this, "mBatteries"};
  engine::Ref<engine::SceneObject> mMedicalbox{this, "mMedicalbox"};
  engine::Ref<engine::SceneObject> mPesticides{this, "mPesticides"};

  // Internal state, readable for readouts and tests; only this component writes it.
  /// The rigid body on the aircraft object, found when the component starts.
  engine::Ref<engine::RigidBody> m_Rigidbody{this, "m_Rigidbody"};
  /// The body's drag and angular drag as the scene set them.
  float m_OriginalDrag = 0;
  float m_OriginalAngularDrag = 0;
  /// How well the nose points along the direction of travel, 0 to 1; kept while at rest.
  float m_AeroFactor = 0;
  /// Sine of the roll angle.
  float m_BankedTurnAmount = 0;
  /// The blast sound has been started in this flight.
  bool blastAudioPlayed = false;

  // Flight state.
  /// Height above the ground below the aircraft, or its world height when the ground is within
  /// 10 units or there is none; 0 until the first step.
  float Altitude() const { return altitude_; }
  /// 0 to 1.
  float Throttle() const { return throttle_; }
  bool AirBrakes() const { return airBrakes_; }
  /// Speed along the aircraft's forward axis, never negative.
  float ForwardSpeed() const { return forwardSpeed_; }
  /// `Throttle` × `m_MaxEnginePower` × `m_MaxEnginePower_Multiplier`.
  float EnginePower() const { return enginePower_; }
  /// `m_MaxEnginePower`, without the speed multiplier.
  float MaxEnginePower() const { return m_MaxEnginePower; }
  float RollAngle() const { return rollAngle_; }
  float PitchAngle() const { return pitchAngle_; }
  /// The inputs of the last `Move`, clamped to [-1, 1]; roll and pitch may hold auto-level
  /// values instead.
  float RollInput() const { return rollInput_; }
  float PitchInput() const { return pitchInput_; }
  float YawInput() const { return yawInput_; }
  float ThrottleInput() const { return throttleInput_; }

  /// Publishes this flight model in `Agent`.
  void onCreate() override;
  /// Finds the rigid body, keeps its drag settings and sets the wheels' motor torque.
  void onStart() override;

  /// One simulation step of the current physics step's length. Inputs are clamped to [-1, 1];
  /// a roll or pitch input of exactly 0 leaves that axis to auto-level. The throttle input is a
  /// rate (0 holds the throttle). Allocates nothing.
  void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);

  /// Sets "Open" (or "Close") on the landing-gear model's animation controller; nothing
  /// without a landing-gear model.
  void OpenLandingGear();
  void CloseLandingGear();

  /// The crash: reports the failed mission (on every call), swaps in the broken model and the
  /// explosion, cuts the engine, drops the cargo and freezes the aircraft 0.1 s of real time
  /// later. The blast sound starts at most once per flight.
  void BlastAircraft();
  /// The aircraft touched water: reports the failed mission, sinks the aircraft to a world
  /// height of -5 over one second, cuts the engine, drops the cargo, splashes and freezes the
  /// aircraft 0.1 s of real time later.
  void DrownAircraft();
  /// At mission end: silences the engine and wind sounds and freezes the aircraft 0.1 s of real
  /// time later. Engine power and controls stay as they are.
  void ShutDown();

  /// Sets `m_Immobilized`, as a crash does; `Reset` clears it. The game itself calls neither.
  void Immobilize() { m_Immobilized = true; }
  void Reset() { m_Immobilized = false; }

 private:
  void ClampInputs();
  void CalculateRollAndPitchAngles();
  void AutoLevel();
  void CalculateForwardSpeed();
  void ControlThrottle(float dt);
  void CalculateDrag();
  void CaluclateAerodynamicEffect(float dt);
  void CalculateLinearForces();
  void CalculateTorque();
  void CalculateAltitude();

  void VibrateIfWanted();
  void HideCargo();
  /// Waits 0.1 s of real time, then makes the rigid body kinematic.
  engine::Sequence delayoff();

  float altitude_ = 0;
  float throttle_ = 0;
  bool airBrakes_ = false;
  float forwardSpeed_ = 0;
  float enginePower_ = 0;
  float rollAngle_ = 0;
  float pitchAngle_ = 0;
  float rollInput_ = 0;
  float pitchInput_ = 0;
  float yawInput_ = 0;
  float throttleInput_ = 0;
};

}  // namespace game
