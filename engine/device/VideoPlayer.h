#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A video as a scene supplies it: a name and its length in seconds. Headless hosts have no
/// frames; the length is what playback follows.
struct VideoClip {
  std::string name;
  double length = 0;  // seconds, >= 0
};

/// Plays one video clip, full screen. Playback follows real time, so a clip runs its length
/// whatever the game's time scale. It starts by itself when switched on if `playOnAwake`, and
/// stops at the clip's end unless it loops.
class VideoPlayer : public Component {
 public:
  /// The clip, or null when none is set.
  const VideoClip* clip() const { return clip_ ? &*clip_ : nullptr; }
  /// Sets the clip; a player that was playing stops.
  void setClip(VideoClip clip);
  /// The clip's length in seconds; 0 without a clip.
  double clipLength() const { return clip_ ? clip_->length : 0; }

  /// Starts the clip from the beginning. Does nothing without a clip or while switched off.
  void play();
  /// Stops and rewinds.
  void stop();
  bool isPlaying() const { return playing_; }
  /// The play position in seconds, in [0, length].
  double time() const { return time_; }

  /// Plays the clip whenever the player is switched on; on at start.
  bool playOnAwake = true;
  bool loop = false;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  std::optional<VideoClip> clip_;
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
