/*
 * Turns the engine's audio sources into sound on an SDL output device. The engine side calls
 * update, which stages the audible sources and copies them to shared_ under the device lock. SDL's
 * audio thread enters through callback, where mix pairs that list with the play positions in
 * voices_ and render adds each voice to the buffer. Clips are synthesised on first use and kept in
 * clips_, because the shared list points at them.
 */
#include "host/AudioMixer.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace host {

AudioMixer::AudioMixer(engine::Log& log, AudioMixerSettings settings) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioSynth::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  // The clamp also keeps the value within 16 bits: a setting of 100000 becomes 8192.
  want.samples = static_cast<uint16_t>(std::clamp(settings.bufferFrames, 64, 8192));
  want.callback = &AudioMixer::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes, and the mixer always makes
  // 32-bit float stereo at the clips' rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // The SDL error is reported before the subsystem shuts down, while it still describes the
    // failed open.
    noDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sampleRate_ = have.freq;
  // SDL opens a device paused; this starts the callbacks, once the fields above are set.
  SDL_PauseAudioDevice(device_, 0);
}

void AudioMixer::noDevice() {
  deviceProblem_ =
      fmt::format("sound: no audio device ({}); the game goes on without sound", SDL_GetError());
  log_.info(deviceProblem_);
}

AudioMixer::~AudioMixer() {
  if (device_ == 0) return;
  // Closing the device ends the callbacks before the members they read are destroyed. With no
  // device, the constructor has already undone its own set-up.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Clips are cached by name and exact length. Each is held by pointer, so its address stays valid
// for the audio thread when the list grows. The notice about an unknown clip appears only for the
// first length made under a name.
const SynthesisedClip& AudioMixer::clipFor(const engine::AudioClip& clip) {
  auto& made = clips_[clip.name];
  for (const auto& c : made)
    if (c->length == clip.length) return *c;
  made.push_back(std::make_unique<SynthesisedClip>(AudioSynth::synthesise(clip.name, clip.length)));
  if (!made.back()->known && made.size() == 1)
    log_.info(fmt::format("sound: no sound is made for the clip \"{}\"; it plays a short tone",
                          clip.name));
  return *made.back();
}

void AudioMixer::update(engine::Engine& engine) {
  stagedCount_ = 0;
  if (const engine::AudioOutput* output = engine.findService<engine::AudioOutput>()) {
    const engine::AudioListener* listener = output->listener();
    engine::Vector3 ear{}, earRight = engine::Vector3::right();
    if (listener) {
      ear = listener->transform().position();
      earRight = listener->transform().right();
    }
    double rateRatio = static_cast<double>(AudioSynth::kSampleRate) / sampleRate_;
    for (const engine::AudioSource* source : output->sources()) {
      // Paused sources are staged too, because a voice missing from the list loses its play
      // position.
      if (!source->isPlaying() && !source->isPaused()) continue;
      const engine::AudioClip* clip = source->clip();
      if (!clip) continue;
      if (stagedCount_ == kMaxVoices) {
        if (!warnedFull_)
          log_.info(fmt::format("sound: more than {} sources play at once; the later ones wait",
                                kMaxVoices));
        warnedFull_ = true;
        break;
      }
      float gain = source->volume() * output->volume();
      float pan = 0;
      if (listener) {
        engine::Vector3 toSource = source->transform().position() - ear;
        float distance = toSource.magnitude();
        gain *= source->distanceGain(distance);
        // A source at the listener's position has no direction, so it stays centred and the
        // division by zero is avoided.
        if (distance > 1e-4f)
          pan = std::clamp(engine::dot(toSource, earRight) / distance, -1.f, 1.f) *
                std::clamp(source->spatialBlend, 0.f, 1.f);
      }
      // Panning only lowers the far side: a pan of 0.5 gives left 0.5 and right 1 times the gain.
      // A pitch of 0 or below is held, since render can only step forward through the samples.
      staged_[stagedCount_++] = {
          .playId = source->playId(),
          .clip = &clipFor(*clip),
          .left = gain * std::min(1.f, 1 - pan),
          .right = gain * std::min(1.f, 1 + pan),
          .step = source->pitch() * rateRatio,
          .loop = source->loop,
          .held = output->paused() || source->isPaused() || source->pitch() <= 0,
      };
    }
  }

  // The lock keeps the callback out while the list is replaced. Staging and synthesis are done
  // beforehand, so it is held only for a short copy.
  if (device_) SDL_LockAudioDevice(device_);
  std::copy_n(staged_.begin(), stagedCount_, shared_.begin());
  sharedCount_ = stagedCount_;
  lastUpdateFrame_ = framesMixed_.load();
  if (device_) SDL_UnlockAudioDevice(device_);
}

// The size arrives in bytes: 4096 bytes of stereo floats are 512 frames.
void AudioMixer::callback(void* self, uint8_t* stream, int bytes) {
  int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::mix(float* out, int frames) {
  // A voice is one start of a clip: it keeps its play position for as long as the same start
  // is handed over, and begins at 0 when a new one appears.
  int count = 0;
  for (int i = 0; i < sharedCount_; ++i) {
    const VoiceParams& p = shared_[i];
    // A new voice starts at its target gains, so the beginning of a clip is not faded in.
    Voice v{.playId = p.playId, .left = p.left, .right = p.right};
    for (int j = 0; j < voiceCount_; ++j) {
      if (voices_[j].playId == p.playId) {
        v = voices_[j];
        break;
      }
    }
    // The list is built apart from voices_, which later lookups still need intact. It keeps the
    // order of shared_, so the same index serves both when rendering.
    nextVoices_[count++] = v;
  }
  std::copy_n(nextVoices_.begin(), count, voices_.begin());
  voiceCount_ = count;

  // Voices add into the buffer, so it must start at zero.
  std::fill_n(out, static_cast<size_t>(frames) * kChannels, 0.f);
  for (int i = 0; i < voiceCount_; ++i)
    render(voices_[i], shared_[i], out, frames);
  // Summed voices can pass full scale: 0.8 plus 0.7 is cut to 1.
  for (int i = 0; i < frames * kChannels; ++i)
    out[i] = std::clamp(out[i], -1.f, 1.f);
  framesMixed_ += static_cast<uint64_t>(frames);
}

void AudioMixer::render(Voice& voice, const VoiceParams& params, float* out, int frames) {
  const std::vector<float>& samples = params.clip->samples;
  if (params.held || voice.done || samples.empty() || frames <= 0) {
    // Comes back from silence when the pause ends, rather than jumping to full volume.
    voice.left = voice.right = 0;
    return;
  }
  double size = static_cast<double>(samples.size());
  // The gains glide from the last buffer's to the new ones, so volume steps do not click.
  float left = voice.left, right = voice.right;
  // Going from 0.2 to 1.0 over 400 frames adds 0.002 a frame.
  float dLeft = (params.left - left) / static_cast<float>(frames);
  float dRight = (params.right - right) / static_cast<float>(frames);
  double position = voice.position;
  for (int f = 0; f < frames; ++f) {
    left += dLeft;
    right += dRight;
    size_t i = static_cast<size_t>(position);
    float frac = static_cast<float>(position - static_cast<double>(i));
    // Reads between two samples: position 10.25 with values 0.4 and 0.8 gives 0.5. Past the last
    // sample, a loop blends into its first one and a single play into silence.
    float next = i + 1 < samples.size() ? samples[i + 1] : (params.loop ? samples[0] : 0.f);
    float s = samples[i] + (next - samples[i]) * frac;
    out[2 * f] += s * left;
    out[2 * f + 1] += s * right;
    position += params.step;
    if (position >= size) {
      if (!params.loop) {
        // The finished voice stays silent for as long as the same start is handed over, rather
        // than playing again.
        voice.done = true;
        break;
      }
      // The remainder keeps the fraction, so 1001.5 in a clip of 1000 samples continues at 1.5,
      // and it also covers a step longer than the clip.
      position = std::fmod(position, size);
    }
  }
  voice.position = position;
  // Storing the exact targets keeps rounding in the glide from carrying into the next buffer.
  voice.left = params.left;
  voice.right = params.right;
}

}  // namespace host
