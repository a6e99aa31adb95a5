/*
 * Moves the play position of named clips along with game time. Playing one clip clears the others'
 * playing flag, and the frame callback then advances whatever is flagged, wrapping loops and
 * halting the rest at an end. Switching the component off rewinds all clips, so switching it on
 * starts afresh with the first one when playAutomatically is set.
 */
#include "engine/animation/LegacyAnimation.h"

#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationClipState& LegacyAnimation::addClip(std::string name, float length, bool loop) {
  // A clip of this name is overwritten in its place, so references to it hold, but its speed
  // returns to 1 and playback stops at 0.
  if (AnimationClipState* existing = findClip(name)) {
    *existing = {std::move(name), length, 1, 0, loop, false};
    return *existing;
  }
  clips_.push_back({std::move(name), length, 1, 0, loop, false});
  return clips_.back();
}

AnimationClipState* LegacyAnimation::findClip(std::string_view name) {
  for (AnimationClipState& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

AnimationClipState& LegacyAnimation::clip(std::string_view name) {
  if (AnimationClipState* found = findClip(name)) return *found;
  std::string known;
  for (const AnimationClipState& c : clips_)
    known += (known.empty() ? "\"" : ", \"") + c.name + "\"";
  throw ContentError(describe() + ": no animation clip \"" + std::string(name) + "\" (it has " +
                     (known.empty() ? std::string("none") : known) + ")");
}

void LegacyAnimation::play(std::string_view name) {
  // Looked up first, so an unknown name throws before the current clip is halted.
  AnimationClipState& chosen = clip(name);
  for (AnimationClipState& c : clips_)
    c.playing = false;
  chosen.playing = true;
  chosen.time = chosen.speed < 0 ? chosen.length : 0;
}

void LegacyAnimation::play() {
  if (!clips_.empty()) play(clips_.front().name);
}

void LegacyAnimation::stop() {
  for (AnimationClipState& c : clips_) {
    c.playing = false;
    c.time = 0;
  }
}

bool LegacyAnimation::isPlaying() const {
  for (const AnimationClipState& c : clips_)
    if (c.playing) return true;
  return false;
}

void LegacyAnimation::onEnable() {
  if (playAutomatically) play();
}

void LegacyAnimation::onDisable() {
  stop();
}

void LegacyAnimation::onFrame() {
  float dt = engine().time().deltaTime();
  for (AnimationClipState& c : clips_) {
    if (!c.playing) continue;
    c.time += dt * c.speed;
    if (c.time >= 0 && c.time <= c.length) continue;
    if (c.loop && c.length > 0) {
      // With length 2, 2.5 becomes 0.5; running backwards, -0.5 stays -0.5 in fmod and the next
      // line makes it 1.5.
      c.time = std::fmod(c.time, c.length);
      if (c.time < 0) c.time += c.length;
    } else {
      c.time = c.time < 0 ? 0 : c.length;
      c.playing = c.loop;  // an empty looping clip plays on at its only position
    }
  }
}

}  // namespace engine
