#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Light;
class ParticleSystem;
}  // namespace engine

namespace game {

/// A timed fire: it ignites over `StartBurnning` seconds of game time (emission, sound and the
/// global shader value "StartBurning" rise from 0 to 1), burns for `Burning` seconds (emission
/// falls back to 0, the lights brighten and flicker), dies down over `StopBurning` seconds
/// (particles stopped, sound fading by 1 per second, lights dimming, "StopBurning" rising),
/// then disables itself.
class ControlFire : public engine::Component {
 public:
  /// The fire's root particle system; its direct children may carry the driven systems.
  engine::Ref<engine::ParticleSystem> fireParticle{this, "fireParticle"};
  /// The fire sound.
  engine::Ref<engine::AudioSource> audioSource{this, "audioSource"};
  /// Length of the ignition phase, seconds.
  float StartBurnning = 6;
  /// Length of the burning phase, seconds.
  float Burning = 8;
  /// Length of the dying phase, seconds.
  float StopBurning = 20;
  /// Full emission rate, particles per second, of child particle system i.
  std::vector<int> EmissionsOfParticles;
  /// The fire's lights; an empty list means none.
  engine::RefList<engine::Light> lights{this, "lights"};

  /// Zeroes the two shader values, collects the children's particle systems and puts the
  /// lights out.
  void onStart() override;
  /// Runs the phases that the fire's age (game time since its first frame) falls into.
  void onFrame() override;

  /// Sets child i's emission rate to floor(`EmissionsOfParticles[i]` × `timer`) for every child
  /// but the last.
  void ChangeParticleEmission(float timer);
  /// `whatToDo` 1: brightens every light by this frame's game time, then flickers by up to
  /// `timer`; 2: dims by 4 × that, flickering only in the first tenth of the dying phase.
  void ControlLight(int whatToDo, float timer);

 private:
  void Flicker(float v);

  engine::RefList<engine::ParticleSystem> EmissionPS{this, "EmissionPS"};
  float timer = 0;
  float count = 0;
  bool activateParticle = true;
};

}  // namespace game
