#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::setClip(AudioClip clip) {
  stop();
  clip_ = std::move(clip);
}

void AudioSource::clearClip() {
  stop();
  clip_.reset();
}

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  restFromFrames(false);
  ++playCount_;
  playId_ = engine().service<AudioOutput>().nextPlayId();
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_ || !isActiveAndEnabled()) return;
  paused_ = false;
  playing_ = true;
  restFromFrames(false);
}

void AudioSource::setTime(float seconds) {
  float length = clip_ ? clip_->length : 0.f;
  time_ = std::clamp(seconds, 0.f, length);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
}

float AudioSource::audibleVolume() const {
  if (!playing_ || pitch_ <= 0) return 0;
  const AudioOutput& output = engine().service<AudioOutput>();
  return output.paused() ? 0.f : volume_ * output.volume();
}

float AudioSource::distanceGain(float distance) const {
  float near = std::max(minDistance, 1e-3f);
  float positional;
  if (distance <= near) {
    positional = 1;
  } else if (distance >= maxDistance) {
    positional = 0;
  } else {
    // Inverse distance, lowered so that it meets 0 at the far end instead of stopping short.
    float floor = near / maxDistance;
    positional = (near / distance - floor) / (1 - floor);
  }
  float blend = std::clamp(spatialBlend, 0.f, 1.f);
  return 1 - blend + blend * positional;
}

void AudioSource::onEnable() {
  engine().service<AudioOutput>().add(*this);
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
  engine().service<AudioOutput>().remove(*this);
}

void AudioSource::onFrame() {
  // Most of a scene's sources are silent most of the time (a blast, a splash): one that is not
  // playing rests until it plays again.
  if (!playing_) {
    restFromFrames(true);
    return;
  }
  if (pitch_ <= 0 || engine().service<AudioOutput>().paused()) return;
  float length = clip_->length;
  time_ += engine().time().deltaTime() * pitch_;
  if (time_ < length) return;
  if (loop && length > 0) {
    time_ = std::fmod(time_, length);
  } else if (loop) {
    time_ = 0;  // an empty looping clip plays on, silently, at its only position
  } else {
    stop();
  }
}

}  // namespace engine
