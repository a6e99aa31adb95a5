/*
 * Turns the flight state into the pitch and volume of two looping sources. `onCreate` finds the
 * flight model and the rigid body, then adds and starts the sources. `onFrame` recomputes all four
 * values from the tuning fields, so a changed field is heard from the next frame.
 */
#include "game/flight/AeroplaneAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/AeroplaneController.h"

namespace game {

namespace {

void SetUp(engine::AudioSource& source, const std::optional<engine::AudioClip>& clip,
           float minDistance, float maxDistance, float dopplerLevel) {
  if (clip)
    source.setClip(*clip);
  else
    source.clearClip();
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.loop = true;
  source.dopplerLevel = dopplerLevel;
}

}  // namespace

void AeroplaneAudio::onCreate() {
  m_Plane = object().getComponent<AeroplaneController>();
  m_Rigidbody = object().getComponent<engine::RigidBody>();

  // `BlastAircraft` plays the first audio source on this object, so the blast's source has to be
  // there before these two.
  auto& engineSource = object().addComponent<engine::AudioSource>();
  auto& windSource = object().addComponent<engine::AudioSource>();
  m_EngineSoundSource = engineSource;
  m_WindSoundSource = windSource;
  const AdvancedSetttings& s = m_AdvancedSetttings;
  SetUp(engineSource, m_EngineSound, s.engineMinDistance, s.engineMaxDistance,
        s.engineDopplerLevel);
  SetUp(windSource, m_WindSound, s.windMinDistance, s.windMaxDistance, s.windDopplerLevel);

  // The first frame of sound already matches the aircraft's state.
  onFrame();
  engineSource.play();
  windSource.play();
}

void AeroplaneAudio::onFrame() {
  const AeroplaneController& plane = *m_Plane;
  const AdvancedSetttings& s = m_AdvancedSetttings;

  // X2 pushes the engine power past the maximum; the share saturates at 1.
  float enginePowerShare = engine::inverseLerp(0, plane.MaxEnginePower(), plane.EnginePower());
  // With the default tuning, half power and a forward speed of 100 give 0.4 + 0.5 * 1.6 + 100 *
  // 0.002 = 1.4.
  m_EngineSoundSource->setPitch(m_EngineMinThrottlePitch +
                                enginePowerShare *
                                    (m_EngineMaxThrottlePitch - m_EngineMinThrottlePitch) +
                                plane.ForwardSpeed() * m_EngineFwdSpeedMultiplier);
  // For a maximum of 40 and a master volume of 0.5, power 10 gives 10 / 20 = 0.5, and 20 or more
  // gives 1.
  m_EngineSoundSource->setVolume(
      engine::inverseLerp(0, plane.MaxEnginePower() * s.engineMasterVolume, plane.EnginePower()));

  float speed = m_Rigidbody->velocity().magnitude();
  m_WindSoundSource->setPitch(m_WindBasePitch + speed * m_WindSpeedPitchFactor);
  m_WindSoundSource->setVolume(engine::inverseLerp(0, m_WindMaxSpeedVolume, speed) *
                               s.windMasterVolume);
}

// Zeroes the tuning because `onFrame` would overwrite a pitch set on the sources. The old values
// are not kept.
void AeroplaneAudio::MuteAudio() {
  m_EngineMinThrottlePitch = 0;
  m_EngineMaxThrottlePitch = 0;
  m_EngineFwdSpeedMultiplier = 0;
  m_WindBasePitch = 0;
  m_WindSpeedPitchFactor = 0;
  m_WindMaxSpeedVolume = 0;
}

}  // namespace game
