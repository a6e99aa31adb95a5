/*
 * Moves a play position along by real frame time; starting, stopping, switching off and changing
 * the clip all put it back to 0.
 */
#include "engine/device/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::setClip(VideoClip clip) {
  clip_ = std::move(clip);
  stop();
}

void VideoPlayer::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  time_ = 0;
  playing_ = true;
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
}

void VideoPlayer::onEnable() {
  if (playOnAwake) play();
}

void VideoPlayer::onDisable() {
  stop();
}

void VideoPlayer::onFrame() {
  if (!playing_ || !clip_) return;
  time_ += engine::time().unscaledDeltaTime();
  if (time_ < clip_->length) return;
  if (loop && clip_->length > 0) {
    // The overshoot carries over: a 10 s looping clip at 10.25 s goes on from 0.25 s.
    time_ = std::fmod(time_, clip_->length);
  } else {
    time_ = clip_->length;
    playing_ = false;
  }
}

}  // namespace engine
