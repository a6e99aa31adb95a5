/*
 * Clamps the global volume and drops switched-off sources and listeners from the output's lists;
 * when the latest listener leaves, the one before it hears again.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

AudioOutput& audio() {
  return Engine::require().service<AudioOutput>();
}

void AudioOutput::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioOutput::remove(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioOutput::remove(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

}  // namespace engine
