/*
 * Enters the listener in the engine's audio output while it is live and takes it out afterwards.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::onEnable() {
  engine().service<AudioOutput>().add(*this);
}

void AudioListener::onDisable() {
  engine().service<AudioOutput>().remove(*this);
}

}  // namespace engine
