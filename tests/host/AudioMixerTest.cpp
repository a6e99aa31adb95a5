/*
 * Tests how the mixer turns the engine's audio sources into samples, by two routes. With DiskAudio
 * the mixer opens a device, listen marks windows of frames, and the samples are read back once the
 * mixer is gone. With NoSoundDriver there is no device, and DirectMixTest calls update and mix
 * itself, which makes exact comparisons possible. Both routes share a fixture with one engine, a
 * listener and a helper that starts speakers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "host/AudioMixer.h"
#include "host/AudioSynth.h"
#include "host/SoundDrivers.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;
using host::AudioMixer;
using sound::channel;
using sound::DiskAudio;
using sound::kBuffer;
using sound::NoSoundDriver;
using sound::peak;
using sound::Window;

namespace {

constexpr int kRate = host::AudioSynth::kSampleRate;

class AudioMixerTest : public ::testing::Test {
 protected:
  AudioMixerTest() {
    ears = &t.engine.createObject("Ears");
    ears->addComponent<engine::AudioListener>();
  }

  // By default the speaker sits where the listener is, so distance and direction leave its level
  // alone and it sounds equally on both sides. The clip and loop flag are set before play, and the
  // engine keeps the object, so the returned reference lasts until that object is destroyed.
  AudioSource& speaker(AudioClip clip, Vector3 at = {}, bool loop = true) {
    engine::SceneObject& o = t.engine.createObject("Speaker");
    o.transform().setPosition(at);
    auto& source = o.addComponent<AudioSource>();
    source.setClip(std::move(clip));
    source.loop = loop;
    source.play();
    return source;
  }

  Window listen(AudioMixer& mixer, int frames) { return sound::listen(mixer, t.engine, frames); }

  testing_support::TestEngine t;
  engine::SceneObject* ears = nullptr;
};

// Estimates pitch by counting sign changes and scaling them to one second; a pure tone crosses
// zero twice a cycle. For example, 70 crossings in half a second give 140. The samples must not be
// empty, since the count is divided by their number.
double crossingsPerSecond(const std::vector<float>& s) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  return crossings * static_cast<double>(kRate) / static_cast<double>(s.size());
}

TEST_F(AudioMixerTest, TheEngineDroneFollowsTheSourcesPitch) {
  DiskAudio disk;
  auto mixer = std::make_unique<AudioMixer>(t.engine.log());
  ASSERT_TRUE(mixer->hasDevice()) << t.logSink->texts(engine::LogLevel::Info).front();
  AudioSource& drone = speaker({"Engine", 4});

  const std::vector<float> pitches{1, 2, 0.5f, 1.37f};
  std::vector<Window> windows;
  for (float pitch : pitches) {
    drone.setPitch(pitch);
    // One engine frame passes between the change of pitch and the listening.
    t.run(1);
    windows.push_back(listen(*mixer, kRate / 2));
  }
  // The mixer is destroyed before the file is read, and the windows are cut from the samples only
  // afterwards.
  mixer.reset();
  std::vector<float> all = disk.samples(windows[0].first - kBuffer);

  double base = crossingsPerSecond(channel(all, windows[0], 0));
  // 70 Hz fitted to whole cycles in 4 s: 70 cycles a second, two crossings each.
  EXPECT_NEAR(base, 140, 140 * 0.05);
  // Compared with the measured base rather than a fixed frequency. The lowest pitch, 0.5, gives
  // about 35 crossings in the half-second window, so one more or less is about 3 percent and stays
  // inside the tolerance of 5.
  for (size_t i = 1; i < pitches.size(); ++i) {
    double ratio = crossingsPerSecond(channel(all, windows[i], 0)) / base;
    std::printf("pitch %.2f: zero crossings %.4f x those at pitch 1\n", pitches[i], ratio);
    EXPECT_NEAR(ratio, pitches[i], pitches[i] * 0.05) << "pitch " << pitches[i];
  }
}

TEST_F(AudioMixerTest, EveryWayOfSilencingASourceSilencesItAndItComesBack) {
  DiskAudio disk;
  auto mixer = std::make_unique<AudioMixer>(t.engine.log());
  ASSERT_TRUE(mixer->hasDevice());
  AudioSource& drone = speaker({"Engine", 4});
  engine::AudioOutput& output = t.engine.service<engine::AudioOutput>();

  // Pairs one way of silencing the drone with the step that undoes it. The cases run in turn on
  // the same source, so a restore that failed would also spoil the cases after it.
  struct Case {
    const char* name;
    std::function<void()> silence, restore;
  };
  const std::vector<Case> cases{
      {"source volume 0", [&] { drone.setVolume(0); }, [&] { drone.setVolume(1); }},
      {"sound switched off (global volume 0)", [&] { output.setVolume(0); },
       [&] { output.setVolume(1); }},
      {"game paused (global pause)", [&] { output.setPaused(true); },
       [&] { output.setPaused(false); }},
      {"source paused", [&] { drone.pause(); }, [&] { drone.unPause(); }},
      {"pitch 0", [&] { drone.setPitch(0); }, [&] { drone.setPitch(1); }},
      {"source stopped", [&] { drone.stop(); }, [&] { drone.play(); }},
      {"source switched off", [&] { drone.setEnabled(false); },
       [&] {
         drone.setEnabled(true);
         drone.play();
       }},
  };
  const Window first = listen(*mixer, kBuffer);  // sound after silence: where the file lines up
  std::vector<std::pair<Window, Window>> windows;
  for (const Case& c : cases) {
    c.silence();
    t.run(1);
    Window quiet = listen(*mixer, 4 * kBuffer);
    c.restore();
    t.run(1);
    windows.emplace_back(quiet, listen(*mixer, 4 * kBuffer));
  }
  mixer.reset();
  std::vector<float> all = disk.samples(first.first - kBuffer);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    for (int side : {0, 1}) {
      // Exactly 0, not merely quiet: any fade must be over before the window opens. Both sides are
      // checked, as the drone is at the listener.
      EXPECT_EQ(peak(channel(all, windows[i].first, side)), 0.f);
      EXPECT_GT(peak(channel(all, windows[i].second, side)), 0.2f);
    }
  }
}

// Without a sound device (here: a driver that does not exist) the mixer says so once, and the
// game, mixer included, runs on.
TEST_F(AudioMixerTest, WithoutADeviceTheGameGoesOnSilent) {
  // Must exist before the mixer is constructed, because that is when the device is opened.
  NoSoundDriver noDriver;
  AudioMixer mixer(t.engine.log());
  EXPECT_FALSE(mixer.hasDevice());
  auto& drone = speaker({"Engine", 4});
  for (int frame = 0; frame < 120; ++frame) {
    drone.setPitch(1 + static_cast<float>(frame) / 120);
    t.run(1);
    mixer.update(t.engine);
  }
  // The source still counts as playing, so its state does not depend on a device consuming the
  // sound.
  EXPECT_TRUE(drone.isPlaying());
  auto lines = t.logSink->texts(engine::LogLevel::Info);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio device"), std::string::npos) << lines[0];
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
}

// The mixing itself, without a device: the test mixes the frames the device would ask for.
class DirectMixTest : public AudioMixerTest {
 protected:
  /// Mixes `frames` frames from the engine's state now; returns left and right.
  std::pair<std::vector<float>, std::vector<float>> mix(int frames, bool update = true) {
    // One update serves the whole request, so the sources stay as they are however many buffers
    // are mixed.
    if (update) mixer.update(t.engine);
    std::vector<float> both(static_cast<size_t>(frames) * 2);
    // Asks for at most kBuffer frames at a time, the last piece being whatever is left. Samples
    // are interleaved, left then right, so frame n starts at index 2n; hence the doubled offset.
    for (int done = 0; done < frames; done += kBuffer)
      mixer.mix(both.data() + done * 2, std::min(kBuffer, frames - done));
    std::vector<float> left, right;
    for (size_t i = 0; i < both.size(); i += 2) {
      left.push_back(both[i]);
      right.push_back(both[i + 1]);
    }
    return {left, right};
  }

  NoSoundDriver noDriver;  // before the mixer, which opens the device
  AudioMixer mixer{t.engine.log()};
};

TEST_F(DirectMixTest, SourcesFadeWithDistanceAndSoundFromTheirSide) {
  // The listener looks along +z, so +x is on its right.
  struct Case {
    Vector3 at;
    float left, right;
  };
  // Inside minDistance the level is full, and at maxDistance it is 0. At 20 the expected 4/9
  // equals 10/20 times (100 - 20)/(100 - 10), that is 1/2 times 8/9. A source directly to one side
  // is silent on the other.
  for (Case c :
       {Case{{0, 0, 5}, 1, 1}, Case{{0, 0, 20}, 4.f / 9, 4.f / 9}, Case{{0, 0, 100}, 0, 0},
        Case{{0, 250, 0}, 0, 0}, Case{{20, 0, 0}, 0, 4.f / 9}, Case{{-20, 0, 0}, 4.f / 9, 0}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
    AudioSource& drone = speaker({"Engine", 4}, c.at);
    drone.minDistance = 10;
    drone.maxDistance = 100;
    mix(kBuffer);  // the volume glides in over the first buffer
    auto [left, right] = mix(kRate / 10);
    // The clip's own peak, so the quotients below are the gains the mixer applied.
    const float full = peak(host::AudioSynth::synthesise("Engine", 4).samples);
    EXPECT_NEAR(peak(left) / full, c.left, 0.01);
    EXPECT_NEAR(peak(right) / full, c.right, 0.01);
    // Removed, and a frame run, so that the next position is heard without this speaker.
    t.engine.destroy(drone.object());
    t.run(1);
  }
}

TEST_F(DirectMixTest, AOneShotPlaysOnceAndEachPlayStartsItAfresh) {
  AudioSource& chime = speaker({"Checkpoint", 0.25f}, {}, false);
  auto [first, unused] = mix(kRate / 2);
  // In samples: the clip lasts a quarter of a second and the mix half a second, so the second half
  // must be silent.
  const size_t length = kRate / 4;
  EXPECT_GT(peak({first.begin(), first.begin() + length}), 0.1f);
  EXPECT_EQ(peak({first.begin() + length, first.end()}), 0.f) << "nothing after its end";

  chime.play();
  // No engine frame is needed after play, as mix updates the mixer first. The first buffer is left
  // out of both sides of the comparison because the volume glides there.
  auto [again, unused2] = mix(kRate / 8);
  EXPECT_EQ(std::vector<float>(again.begin() + kBuffer, again.end()),
            std::vector<float>(first.begin() + kBuffer, first.begin() + kRate / 8))
      << "the second play starts from the beginning";

  chime.loop = true;
  chime.play();
  auto [looped, unused3] = mix(kRate / 2);
  EXPECT_GT(peak({looped.begin() + length, looped.end()}), 0.1f) << "a loop goes round";
}

TEST_F(DirectMixTest, AnUnknownClipPlaysAShortToneAndIsLoggedOnce) {
  // Two sources share the unknown name and the mixer is updated ten times, yet one log line is
  // allowed: the limit is per name, not per source or update.
  speaker({"Foghorn", 1}, {}, false);
  speaker({"Foghorn", 1}, {}, false);
  for (int frame = 0; frame < 10; ++frame) {
    t.run(1);
    auto [left, right] = mix(kBuffer);
    if (frame == 0) {
      EXPECT_GT(peak(left), 0.05f);
    }
  }
  int mentions = 0;
  for (const std::string& line : t.logSink->texts(engine::LogLevel::Info))
    mentions += line.find("\"Foghorn\"") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(DirectMixTest, AGlobalPauseHoldsThePlayPosition) {
  speaker({"Blast", 1}, {}, false);
  auto [before, u1] = mix(kRate / 10);
  t.engine.service<engine::AudioOutput>().setPaused(true);
  auto [paused, u2] = mix(kRate / 10);
  EXPECT_EQ(peak(paused), 0.f);
  t.engine.service<engine::AudioOutput>().setPaused(false);
  auto [after, u3] = mix(kRate / 10);
  // Unpaused, the blast goes on from a tenth of a second in, not from its start: compare with
  // a mix straight through (skipping the first buffer, where the volume glides back in).
  auto straight = host::AudioSynth::synthesise("Blast", 1).samples;
  // A stride of 997 samples a spread of places instead of every one. The raw clip can serve as the
  // reference because a speaker at the listener plays at full level.
  for (size_t i = kBuffer; i < after.size(); i += 997)
    EXPECT_NEAR(after[i], straight[kRate / 10 + i], 1e-5f) << i;
}

TEST_F(DirectMixTest, InSteadyStateNeitherTheUpdateNorTheMixAllocates) {
  AudioSource& drone = speaker({"Engine", 4}, {3, 0, 40});
  speaker({"Wind", 6}, {0, 2, 5});
  AudioSource& chime = speaker({"Checkpoint", 1}, {}, false);
  mix(kBuffer);  // each clip is made once, the first time it is heard
  // Allocated before the counter starts. The loop calls update and mix directly because the
  // fixture's own helper builds vectors, which would be counted.
  std::vector<float> out(2 * kBuffer);
  testing_support::HeapCounter heap;
  for (int frame = 0; frame < 100; ++frame) {
    drone.setPitch(1 + static_cast<float>(frame) / 100);
    // Restarts the chime at frames 0, 30, 60 and 90, so starting a known clip again is held to the
    // same rule.
    if (frame % 30 == 0) chime.play();
    t.run(1);
    mixer.update(t.engine);
    mixer.mix(out.data(), kBuffer);
  }
  EXPECT_EQ(heap.count(), 0);
}

}  // namespace
