#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/AudioSynth.h"

namespace engine {
struct AudioClip;
class Engine;
class Log;
}  // namespace engine

namespace host {

struct AudioMixerSettings {
  int bufferFrames = 1024;  // frames per device callback: about 21 ms at 48 kHz
};

/// Plays every audio source of the engine through the sound device, its clips synthesised by
/// name. Each frame the main thread hands the mixer a copy of what should sound (which clip,
/// how loud in each ear, how fast, looping or not); the device's thread mixes from the last
/// copy it was handed. Without a sound device the mixer stays silent and the game goes on.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;  // sources heard at once; the rest wait for a free voice
  static constexpr int kChannels = 2;    // left, right

  /// Opens the default sound device through SDL's audio (SDL_AUDIODRIVER chooses the driver).
  /// When there is none, writes one line to `log` and plays nothing. `log` must outlive it.
  explicit AudioMixer(engine::Log& log, AudioMixerSettings settings = {});
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// Whether a sound device is open.
  bool hasDevice() const { return device_ != 0; }
  /// Without a device, the line that says why (also written to the log); else empty.
  const std::string& deviceProblem() const { return deviceProblem_; }
  /// Output frames per second: the device's rate, or the clips' rate without a device.
  int sampleRate() const { return sampleRate_; }

  /// Hands over what the engine's sources should sound like now: each source that is playing
  /// or paused, its volume × the global volume × its distance share from the listener, its
  /// stereo side, pitch and loop; the global pause holds every voice. Call once a frame after
  /// the engine's tick, on the main thread. Allocates only for a clip name heard the first time.
  void update(engine::Engine& engine);

  /// Writes `frames` interleaved stereo frames to `out` from the state last handed over. The
  /// device's thread calls it; without a device a caller (a test) may.
  void mix(float* out, int frames);

  /// Frames mixed so far, and the first frame mixed from the state handed over by the last
  /// `update`.
  uint64_t framesMixed() const { return framesMixed_.load(); }
  uint64_t lastUpdateFrame() const { return lastUpdateFrame_.load(); }

 private:
  struct VoiceParams {
    uint64_t playId = 0;
    const SynthesisedClip* clip = nullptr;
    float left = 0, right = 0;  // gains
    double step = 0;            // clip samples per output frame
    bool loop = false;
    bool held = false;  // paused: no sound, the play position waits
  };
  struct Voice {
    uint64_t playId = 0;
    double position = 0;  // in clip samples
    float left = 0, right = 0;
    bool done = false;
  };

  void noDevice();
  static void callback(void* self, uint8_t* stream, int bytes);
  const SynthesisedClip& clipFor(const engine::AudioClip& clip);
  void render(Voice& voice, const VoiceParams& params, float* out, int frames);

  engine::Log& log_;
  uint32_t device_ = 0;
  std::string deviceProblem_;
  int sampleRate_ = AudioSynth::kSampleRate;
  bool warnedFull_ = false;

  // Main thread only. Clips are never dropped, so voices may point at them.
  std::unordered_map<std::string, std::vector<std::unique_ptr<SynthesisedClip>>> clips_;
  std::array<VoiceParams, kMaxVoices> staged_{};
  int stagedCount_ = 0;

  // Written by `update` under the device lock, read by `mix`.
  std::array<VoiceParams, kMaxVoices> shared_{};
  int sharedCount_ = 0;
  std::atomic<uint64_t> lastUpdateFrame_ = 0;

  // The device thread's own.
  std::array<Voice, kMaxVoices> voices_{};
  std::array<Voice, kMaxVoices> nextVoices_{};
  int voiceCount_ = 0;
  std::atomic<uint64_t> framesMixed_ = 0;
};

}  // namespace host
