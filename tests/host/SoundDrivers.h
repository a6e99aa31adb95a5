#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace host {
class AudioMixer;
}

// What the host tests hear: SDL's disk driver writing the mix to a file, or no driver at all.
namespace sound {

constexpr int kBuffer = 1024;  // the mixer's frames per device callback

/// A span of mixed stereo frames.
struct Window {
  uint64_t first = 0;
  int frames = 0;
};

/// Sets an environment variable while it lives, then puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

/// Sound through SDL's disk driver while it lives: what the mixer plays lands in a raw file of
/// 32-bit floats in a folder of its own. The driver waits 1 ms between buffers instead of a
/// buffer's length, so a second of sound takes about 50 ms to make.
class DiskAudio {
 public:
  DiskAudio();
  ~DiskAudio();
  /// The interleaved stereo samples written so far; read them after the mixer is gone.
  std::vector<float> samples() const;
  /// The same from the mixer's frame 0 on, given a frame from which the mixer is known to have
  /// made sound after silence. While the device starts paused, the driver writes whole buffers
  /// of silence of its own that the mixer never counted; they are found and dropped.
  std::vector<float> samples(uint64_t firstSoundFrame) const;

 private:
  std::filesystem::path dir_, file_;
  ScopedEnvironment driver_, fileEnv_, delay_;
};

/// A sound driver that does not exist, as on a machine with no sound card, while it lives.
struct NoSoundDriver {
  ScopedEnvironment driver{"SDL_AUDIODRIVER", "no-such-driver"};
};

/// Hands the engine's state to the mixer and waits until `frames` frames of it have been
/// mixed; the span returned skips the first buffer, where volumes glide to their new values.
Window listen(host::AudioMixer& mixer, engine::Engine& engine, int frames);
/// One channel (0 left, 1 right) of a span of the file's samples.
std::vector<float> channel(const std::vector<float>& all, Window w, int which);
float peak(const std::vector<float>& samples);

}  // namespace sound
