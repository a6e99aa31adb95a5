#pragma once

namespace engine {

/// The sound output of one engine: the global volume that scales every source and the global
/// pause. Headless hosts have no sound device; the state is kept so that the game and tests can
/// read it. Reached through `audio()`.
class AudioOutput {
 public:
  /// The global volume in [0, 1]; 1 at start. The settings screen switches it between 0 and 1.
  float volume() const { return volume_; }
  /// Sets the global volume, clamped to [0, 1].
  void setVolume(float volume);

  /// While paused, every audio source holds its play position: a playing source stays playing
  /// and goes on from where it was when the pause ends. Sources started during the pause wait too.
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

 private:
  float volume_ = 1;
  bool paused_ = false;
};

/// The audio output of the running engine; throws `std::logic_error` when no engine runs.
AudioOutput& audio();

}  // namespace engine
