#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

/// One clip of a `LegacyAnimation`: its name, length and playback state.
struct AnimationClipState {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;   // playback speed; 0 holds the clip, negative plays it backwards
  float time = 0;    // play position in seconds, in [0, length]
  bool loop = true;
  bool playing = false;
};

/// A simple clip player: named clips, each with its own playback speed, played one at a time.
/// Playback follows game time × the clip's speed; a looping clip wraps, another stops at its end.
class LegacyAnimation : public Component {
 public:
  /// Adds a clip (or replaces the one of the same name) and returns it; the reference stays
  /// valid for the component's life.
  AnimationClipState& addClip(std::string name, float length, bool loop = true);
  /// The clip `name`; throws a `ContentError` naming this component and the clip when there is
  /// none.
  AnimationClipState& clip(std::string_view name);
  /// The clip `name`, or null.
  AnimationClipState* findClip(std::string_view name);
  size_t clipCount() const { return clips_.size(); }

  /// Plays `name` from the start, stopping the others; throws like `clip` for an unknown name.
  void play(std::string_view name);
  /// Plays the first clip (the default), if there is one.
  void play();
  void stop();
  /// Whether any clip is playing.
  bool isPlaying() const;
  /// Plays the first clip when switched on; on at start.
  bool playAutomatically = true;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  std::deque<AnimationClipState> clips_;  // references to clips stay valid
};

}  // namespace engine
