/*
 * Checks playback position, pausing, restarts and loudness of audio sources. The fixture creates
 * started sources and runs time in short frames, so positions can be worked out as seconds times
 * pitch. Time scale, pitch, the global pause and a source's own pause each stop the position, but
 * they differ in whether the source still counts as playing. Loudness is tested apart from
 * playback, through the audible volume and the distance gain.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "support/TestEngine.h"

using engine::AudioClip;
using engine::AudioSource;
using testing_support::TestEngine;

namespace {

constexpr double kFrame = 0.01;  // short frames, so end times are met within 0.01 s

class AudioSourceTest : public ::testing::Test {
 protected:
  // The engine owns the source, so the reference holds as long as its object does. The tick of
  // zero length starts the component without moving time on.
  AudioSource& makeSource(AudioClip clip) {
    auto& source = t.engine.createObject("Speaker").addComponent<AudioSource>();
    source.setClip(std::move(clip));
    t.engine.tick(0);  // the source starts
    return source;
  }
  /// Runs frames of `kFrame` for `seconds` of real time.
  void run(double seconds) { t.runFor(seconds, kFrame); }

  TestEngine t;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthDividedByThePitch) {
  struct Case {
    float length, pitch;
    double seconds;
  };
  // Each case is checked 0.05 s before and after its end. With length 2 and pitch 2 the position
  // is 1.9 after 0.95 s, and by 1.05 s the clip has stopped.
  for (Case c : {Case{2, 1, 2}, Case{2, 2, 1}, Case{1.5f, 0.5f, 3}}) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
    auto& source = makeSource({"blast", c.length});
    source.setPitch(c.pitch);
    source.play();
    run(c.seconds - 0.05);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), (c.seconds - 0.05) * c.pitch, 1e-3);
    run(0.1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.f) << "a clip that has run out is rewound";
  }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndPlaysOn) {
  auto& source = makeSource({"engine", 1});
  source.loop = true;
  source.play();
  run(2.5);
  EXPECT_TRUE(source.isPlaying());
  // After 2.5 s a clip of length 1 has wrapped twice and stands at 0.5.
  EXPECT_NEAR(source.time(), 0.5, 1e-3);
  // Wrapping around is not a new start, so the count stays at one.
  EXPECT_EQ(source.playCount(), 1);
}

TEST_F(AudioSourceTest, PlaybackStandsStillAtTimeScaleZeroAndAtPitchZero) {
  auto& source = makeSource({"engine", 4});
  source.play();
  run(1);
  // Ten seconds of real time pass with game time stopped, and the position must not move from 1.
  t.engine.time().setTimeScale(0);
  run(10);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 1, 1e-3);
  t.engine.time().setTimeScale(1);
  // Game time runs again here, so only the pitch can hold the position now.
  source.setPitch(0);
  run(10);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 1, 1e-3);
  EXPECT_EQ(source.audibleVolume(), 0.f) << "pitch 0 is silent";
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsEverySourceAndTheGlobalVolumeScalesIt) {
  auto& a = makeSource({"engine", 4});
  auto& b = makeSource({"wind", 4});
  a.play();
  b.play();
  b.setVolume(0.5f);
  run(1);
  engine::audio().setPaused(true);
  run(2);
  EXPECT_TRUE(a.isPlaying()) << "a paused output keeps its sources playing";
  // One second was played before the pause, and the two seconds during it add nothing.
  EXPECT_NEAR(a.time(), 1, 1e-3);
  EXPECT_NEAR(b.time(), 1, 1e-3);
  EXPECT_EQ(a.audibleVolume(), 0.f);
  engine::audio().setPaused(false);
  run(1);
  EXPECT_NEAR(a.time(), 2, 1e-3);
  EXPECT_EQ(b.audibleVolume(), 0.5f);

  engine::audio().setVolume(0);
  EXPECT_EQ(b.audibleVolume(), 0.f);
  // A volume above the range is limited to 1, so b is back at its own 0.5.
  engine::audio().setVolume(7);
  EXPECT_EQ(engine::audio().volume(), 1.f);
  EXPECT_EQ(b.audibleVolume(), 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceAndUnPauseGoesOn) {
  auto& source = makeSource({"engine", 4});
  source.play();
  run(1);
  source.pause();
  run(1);
  // Unlike the global pause, pausing a source makes isPlaying() false; isPaused() tells it apart
  // from a stopped one.
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  source.unPause();
  run(1);
  // One second before the pause and one after it make 2; the second spent paused is left out.
  EXPECT_NEAR(source.time(), 2, 1e-3);
  source.play();
  EXPECT_EQ(source.time(), 0.f) << "play starts from the beginning";
  EXPECT_EQ(source.playCount(), 2);
}

TEST_F(AudioSourceTest, ASourceWithoutAClipOrSwitchedOffDoesNotPlay) {
  auto& silent = t.engine.createObject("NoClip").addComponent<AudioSource>();
  silent.play();
  EXPECT_FALSE(silent.isPlaying());

  auto& source = makeSource({"splash", 2});
  source.object().setActive(false);
  // Playing a source on an inactive object is ignored.
  source.play();
  EXPECT_FALSE(source.isPlaying());
  source.object().setActive(true);
  source.play();
  source.object().setActive(false);
  EXPECT_FALSE(source.isPlaying()) << "switching a source off stops it";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsSwitchedOn) {
  auto& object = t.engine.createObject("Fire");
  object.setActive(false);
  auto& source = object.addComponent<AudioSource>();
  // The clip and the flag are set while the object is inactive, so that switching it on is what
  // starts the sound.
  source.setClip({"crackle", 3});
  source.playOnAwake = true;
  EXPECT_FALSE(source.isPlaying());
  object.setActive(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 1);
}

TEST_F(AudioSourceTest, EachStartOfAClipHasANewPlayId) {
  auto& a = makeSource({"engine", 4});
  auto& b = makeSource({"wind", 4});
  // Zero is kept for a source that has never started, so a real start must have another id.
  EXPECT_EQ(a.playId(), 0u) << "never started";
  a.play();
  b.play();
  uint64_t first = a.playId();
  EXPECT_NE(first, 0u);
  EXPECT_NE(b.playId(), first);
  a.pause();
  a.unPause();
  EXPECT_EQ(a.playId(), first) << "going on after a pause is the same start";
  a.play();
  EXPECT_NE(a.playId(), first);
  // Ids are distinct across sources too, not just between the starts of one source.
  EXPECT_NE(a.playId(), b.playId());
}

TEST_F(AudioSourceTest, TheVolumeFadesFromTheMinimumToTheMaximumDistance) {
  auto& source = makeSource({"engine", 4});
  source.minDistance = 10;
  source.maxDistance = 100;
  // The values fit min / d * (max - d) / (max - min), with full gain up to the minimum and none
  // from the maximum on. At 20 that is 10/20 * 80/90 = 4/9, and at 50 it is 10/50 * 50/90 = 1/9.
  for (auto [distance, gain] : {std::pair{0.f, 1.f},
                                {10.f, 1.f},
                                {20.f, 4.f / 9},
                                {50.f, 1.f / 9},
                                {99.9f, 0.f},
                                {100.f, 0.f},
                                {1e6f, 0.f}}) {
    SCOPED_TRACE(distance);
    EXPECT_NEAR(source.distanceGain(distance), gain, 1e-3);
  }
  source.spatialBlend = 0;
  EXPECT_EQ(source.distanceGain(1e6f), 1.f) << "a flat sound is heard everywhere";
  source.spatialBlend = 0.5f;
  // The blend mixes flat and distance gain: half of 1 plus half of 4/9 gives about 0.722.
  EXPECT_NEAR(source.distanceGain(20), 0.5f + 0.5f * 4 / 9, 1e-3);
  source.maxDistance = 5;  // nearer than the minimum: full within it, silent beyond
  source.spatialBlend = 1;
  EXPECT_EQ(source.distanceGain(10), 1.f);
  EXPECT_EQ(source.distanceGain(11), 0.f);
}

}  // namespace
