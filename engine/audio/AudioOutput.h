#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

/// The sound output of one engine: the global volume that scales every source, the global
/// pause, and the sources and listener that are switched on, for a host's mixer to play.
/// Headless hosts have no sound device; the state is kept so that the game and tests can read
/// it. Reached through `audio()`.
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

  /// The audio sources that are switched on (enabled, on an active object), in the order they
  /// were switched on; playing or not. Valid until the next change of the scene.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  /// Who hears the sources: the listener switched on most recently that is still on, or null
  /// (then nothing is positional).
  const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  /// A number that no earlier start of a clip in this engine has had; never 0.
  uint64_t nextPlayId() { return ++lastPlayId_; }

  // Called by the sources and listeners as they are switched on and off.
  void add(AudioSource& source) { sources_.push_back(&source); }
  void remove(AudioSource& source);
  void add(AudioListener& listener) { listeners_.push_back(&listener); }
  void remove(AudioListener& listener);

 private:
  float volume_ = 1;
  bool paused_ = false;
  uint64_t lastPlayId_ = 0;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

/// The audio output of the running engine; throws `std::logic_error` when no engine runs.
AudioOutput& audio();

}  // namespace engine
