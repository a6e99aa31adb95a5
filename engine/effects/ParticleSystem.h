#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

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

  /// How a window draws the particles: puffs of `color` and `size` (world units across) that
  /// leave the object along its up axis at `speed` (units per second), spread by `spread`
  /// (0 a straight column, 1 a hemisphere) and fade out over `lifetime` seconds.
  struct Look {
    Color color{0.85f, 0.85f, 0.85f, 0.6f};
    float size = 0.6f;
    float speed = 1.5f;
    float spread = 0.3f;
    float lifetime = 1.5f;
  };
  Look look;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  float emissionRate_ = 10;
  double emitted_ = 0;
  bool playing_ = false;
};

}  // namespace engine
