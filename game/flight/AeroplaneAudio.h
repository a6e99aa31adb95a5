#pragma once

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class RigidBody;
}  // namespace engine

namespace game {

class AeroplaneController;

/// The engine and wind sounds of the aircraft, on its root object beside the flight model. The
/// engine's pitch and volume follow the engine power and the forward speed, the wind's follow
/// the speed through the air. `MuteAudio` silences both for the rest of the flight.
class AeroplaneAudio : public engine::Component {
 public:
  /// Distances, Doppler levels and master volumes of the two sounds.
  struct AdvancedSetttings {
    float engineMinDistance = 50;
    float engineMaxDistance = 1000;
    float engineDopplerLevel = 1;
    /// Share of the maximum engine power at which the engine reaches full volume.
    float engineMasterVolume = 0.5f;
    float windMinDistance = 10;
    float windMaxDistance = 100;
    float windDopplerLevel = 1;
    float windMasterVolume = 0.5f;
  };

  /// The engine loop; without one the engine source stays silent.
  std::optional<engine::AudioClip> m_EngineSound;
  /// Engine pitch at zero and at full power.
  float m_EngineMinThrottlePitch = 0.4f;
  float m_EngineMaxThrottlePitch = 2;
  /// Engine pitch added per unit of forward speed.
  float m_EngineFwdSpeedMultiplier = 0.002f;
  /// The wind loop; without one the wind source stays silent.
  std::optional<engine::AudioClip> m_WindSound;
  /// Wind pitch at rest, and added per unit of speed.
  float m_WindBasePitch = 0.2f;
  float m_WindSpeedPitchFactor = 0.004f;
  /// Speed at which the wind reaches full volume.
  float m_WindMaxSpeedVolume = 100;
  AdvancedSetttings m_AdvancedSetttings;

  /// The two sources this component adds to the aircraft object when it is created.
  engine::Ref<engine::AudioSource> m_EngineSoundSource{this, "m_EngineSoundSource"};
  engine::Ref<engine::AudioSource> m_WindSoundSource{this, "m_WindSoundSource"};
  /// The flight model and rigid body on the aircraft object, found when created.
  engine::Ref<AeroplaneController> m_Plane{this, "m_Plane"};
  engine::Ref<engine::RigidBody> m_Rigidbody{this, "m_Rigidbody"};

  /// Adds and sets up the engine source, then the wind source, and starts both.
  void onCreate() override;
  /// Sets both sources' pitch and volume from the flight state.
  void onFrame() override;

  /// Sets every pitch value and the wind's full-volume speed to 0: from the next frame both
  /// sources play at pitch 0 (silent) and the wind volume is 0. Final for the flight.
  void MuteAudio();
};

}  // namespace game
