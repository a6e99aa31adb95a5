/*
 * Runs video players on a test engine and checks their playing flag and position as simulated time
 * passes, covering switching on, looping, no automatic start and no clip.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/VideoPlayer.h"
#include "support/TestEngine.h"

using engine::VideoPlayer;
using testing_support::TestEngine;

namespace {

TEST(VideoPlayer, PlaysItsClipOnceInRealTimeWhenSwitchedOn) {
  TestEngine t;
  auto& o = t.engine.createObject("Screen");
  o.setActive(false);
  auto& player = o.addComponent<VideoPlayer>();
  player.setClip({"intro", 1.5});
  EXPECT_EQ(player.clipLength(), 1.5);
  o.setActive(true);
  EXPECT_TRUE(player.isPlaying());

  // With game time frozen the position still reaches 1 after one second, so playback follows
  // unscaled time.
  t.engine.time().setTimeScale(0);
  t.runFor(1);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(player.time(), 1, 0.02);
  // 1 + 0.6 s overshoots the 1.5 s clip, and the position must stop exactly at its length.
  t.runFor(0.6);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 1.5);
}

TEST(VideoPlayer, LoopsOrStaysStillAsTold) {
  TestEngine t;
  auto& looping = t.engine.createObject("Loop").addComponent<VideoPlayer>();
  looping.loop = true;
  looping.setClip({"sky", 1});
  looping.play();
  auto& idle = t.engine.createObject("Idle").addComponent<VideoPlayer>();
  idle.playOnAwake = false;
  idle.setClip({"sky", 1});
  auto& empty = t.engine.createObject("Empty").addComponent<VideoPlayer>();
  empty.play();

  // The 1 s clip wraps twice in 2.5 s, leaving 0.5.
  t.runFor(2.5);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_NEAR(looping.time(), 0.5, 0.02);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_EQ(empty.clipLength(), 0);
}

}  // namespace
