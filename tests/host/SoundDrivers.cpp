/*
 * Lets a test play the mixer through SDL's disk driver and look at the samples it wrote. SDL takes
 * the driver and the file's name from the environment, so a DiskAudio has to be alive before the
 * mixer opens its device. listen() then names a span in the mixer's own frame count, samples()
 * reads the file and lines it up with that count, and channel() cuts one side of the span out for
 * peak() or a closer check.
 */
#include "host/SoundDrivers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "host/AudioMixer.h"

namespace sound {

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
  // The old value is copied before setenv, which may invalidate the pointer getenv gave. A
  // variable that was not set leaves before_ empty, so the destructor removes it instead of
  // setting it to an empty string.
  if (const char* before = std::getenv(name)) before_ = before;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (before_)
    ::setenv(name_, before_->c_str(), 1);
  else
    ::unsetenv(name_);
}

namespace {

std::filesystem::path scratchFolder() {
  // The process id keeps test programs that run at the same time out of each other's files.
  auto dir =
      std::filesystem::temp_directory_path() / ("fernflight-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

DiskAudio::DiskAudio()
    : dir_(scratchFolder()),
      file_(dir_ / "mix.raw"),
      driver_("SDL_AUDIODRIVER", "disk"),
      fileEnv_("SDL_DISKAUDIOFILE", file_.string()),
      delay_("SDL_DISKAUDIODELAY", "1") {}

DiskAudio::~DiskAudio() {
  std::filesystem::remove_all(dir_);
}

std::vector<float> DiskAudio::samples() const {
  std::ifstream in(file_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The division drops a float cut short at the end of the file; a file that cannot be opened
  // gives no samples.
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

std::vector<float> DiskAudio::samples(uint64_t firstSoundFrame) const {
  std::vector<float> all = samples();
  size_t firstNonZero = 0;
  while (firstNonZero < all.size() && all[firstNonZero] == 0)
    ++firstNonZero;
  const uint64_t frame = firstNonZero / 2;
  // Only whole buffers are dropped. With sound expected at frame 2900 and found at 5000, 2100 /
  // 1024 gives 2 buffers, so 2048 frames or 4096 floats go. A remainder under one buffer stays in,
  // as a real delay of the sound.
  const uint64_t extra =
      frame > firstSoundFrame ? (frame - firstSoundFrame) / kBuffer * kBuffer : 0;
  all.erase(all.begin(),
            all.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(extra * 2, all.size())));
  return all;
}

Window listen(host::AudioMixer& mixer, engine::Engine& engine, int frames) {
  mixer.update(engine);
  Window w{mixer.lastUpdateFrame() + kBuffer, frames};
  // The device's thread makes the sound; this only waits for it, and gives up on a stuck one.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits one buffer past the span's end: for an update at frame 4096 and 2048 frames asked, the
  // span is 5120 to 7168 and the wait ends at 8192.
  while (mixer.framesMixed() < w.first + static_cast<uint64_t>(frames) + kBuffer) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the audio device stopped taking sound";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return w;
}

std::vector<float> channel(const std::vector<float>& all, Window w, int which) {
  std::vector<float> out;
  for (uint64_t f = w.first; f < w.first + static_cast<uint64_t>(w.frames); ++f) {
    size_t i = static_cast<size_t>(f) * 2 + static_cast<size_t>(which);
    // Frames past the end of the file are skipped, so a short file fails the size check below
    // instead of being read out of bounds.
    if (i < all.size()) out.push_back(all[i]);
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(w.frames)) << "the file ends early";
  return out;
}

float peak(const std::vector<float>& samples) {
  float p = 0;
  for (float v : samples)
    p = std::max(p, std::fabs(v));
  return p;
}

}  // namespace sound
