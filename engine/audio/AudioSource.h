#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays one clip from its object's position. Playback follows game time: each frame the play
/// position advances by the frame's game seconds × pitch, so it stands still at time scale 0,
/// at pitch 0 or below, and while the audio output is paused. A non-looping clip stops when its
/// whole length has played (play position back at 0); a looping clip wraps around and plays on.
/// Switching the source off (disabling it or its object) stops it; switching it on plays the
/// clip from the start when `playOnAwake` is set.
class AudioSource : public Component {
 public:
  /// The clip, or null when none is set.
  const AudioClip* clip() const { return clip_ ? &*clip_ : nullptr; }
  /// Sets the clip; a source that was playing stops.
  void setClip(AudioClip clip);
  void clearClip();

  /// Starts the clip from the beginning (restarts it when playing). Does nothing without a clip
  /// or while the source is switched off.
  void play();
  /// Stops and rewinds.
  void stop();
  /// Holds the play position; `unPause` (or `play`, from the start) goes on.
  void pause();
  void unPause();
  /// Playing: started and neither stopped, paused nor run out. Stays true while the audio
  /// output is paused.
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  /// The play position in seconds within the clip, in [0, length].
  float time() const { return time_; }
  /// Moves the play position, clamped to the clip's length.
  void setTime(float seconds);
  /// How many times playback has been started with `play` (or on awake), for tests and readouts.
  int playCount() const { return playCount_; }
  /// Names the current start of the clip, unique within the engine (0 before the first start);
  /// a mixer tells a restart from playing on by it.
  uint64_t playId() const { return playId_; }

  /// The source's own volume in [0, 1] (clamped); 1 at start.
  float volume() const { return volume_; }
  void setVolume(float volume);
  /// The speed of playback; 1 at start. 0 silences the source and holds its position.
  float pitch() const { return pitch_; }
  void setPitch(float pitch) { pitch_ = pitch; }
  /// What a listener hears: the source's volume × the global volume, 0 when not playing, while
  /// the output is paused, or at a pitch of 0 or below.
  float audibleVolume() const;
  /// The share of the volume heard at `distance` world units from the source: 1 within
  /// `minDistance`, falling as minDistance / distance beyond it, and reaching 0 at
  /// `maxDistance` (silent from there on). Weighted by `spatialBlend`: a flat sound is 1.
  float distanceGain(float distance) const;

  /// Playback settings; change them at any time.
  bool loop = false;
  /// Plays the clip from the start whenever the source is switched on; off at start.
  bool playOnAwake = false;
  /// Distances of the 3D roll-off, world units: full volume within `minDistance`, silent beyond
  /// `maxDistance`.
  float minDistance = 1;
  float maxDistance = 500;
  /// How strongly motion shifts the pitch (0 none, 1 natural).
  float dopplerLevel = 1;
  /// 0 for a flat (non-positional) sound, 1 for a fully positional one.
  float spatialBlend = 1;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  std::optional<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  float time_ = 0;
  int playCount_ = 0;
  uint64_t playId_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
