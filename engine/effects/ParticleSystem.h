#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A particle effect: smoke, fire, sparks. Headless hosts draw nothing; the system keeps whether
/// it plays, its emission rate and a running count of the particles it would have emitted.
/// `play` and `stop` act on the particle systems of the object's children too unless told
/// otherwise. Switching the system off stops it; switching it on starts it when `playOnAwake`.
class ParticleSystem : public Component {
 public:
  /// Starts emitting; with `withChildren`, every particle system below this object (active or
  /// not) starts too.
  void play(bool withChildren = true);
  /// Stops emitting; with `withChildren`, every particle system below this object stops too.
  void stop(bool withChildren = true);
  bool isPlaying() const { return playing_; }

  /// Particles emitted per second of game time while playing (>= 0; negative is taken as 0).
  float emissionRate() const { return emissionRate_; }
  void setEmissionRate(float perSecond) { emissionRate_ = perSecond < 0 ? 0 : perSecond; }
  /// Particles emitted since the system was made: the emission rate integrated over the game
  /// time it played.
  double emitted() const { return emitted_; }

  /// Starts the system whenever it is switched on; on at start.
  bool playOnAwake = true;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  float emissionRate_ = 10;
  double emitted_ = 0;
  bool playing_ = false;
};

}  // namespace engine
