/*
 * Checks how clips advance with game time, how starting one clip stops another, and how a missing
 * clip is reported. Times are worked out from clip length, clip speed and the seconds run, with
 * short frames to keep the error small.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/LegacyAnimation.h"
#include "support/TestEngine.h"

using engine::LegacyAnimation;
using engine::LogLevel;
using testing_support::TestEngine;

namespace {

TEST(LegacyAnimation, AClipPlaysAtItsOwnSpeedOnGameTime) {
  TestEngine t;
  auto& object = t.engine.createObject("Windmill");
  // Kept inactive while the clips are added, so that activating it later finds them and starts the
  // first.
  object.setActive(false);
  auto& anim = object.addComponent<LegacyAnimation>();
  anim.addClip("Spin", 4);
  anim.addClip("Stop", 1, false);
  anim.clip("Spin").speed = 0.5f;
  object.setActive(true);  // plays the first clip
  t.engine.tick(0);

  t.runFor(3, 0.01);
  EXPECT_TRUE(anim.clip("Spin").playing);
  // Three seconds at speed 0.5 put the clip at 1.5.
  EXPECT_NEAR(anim.clip("Spin").time, 1.5, 1e-3);
  t.runFor(6, 0.01);
  // Nine seconds in all give 4.5, and wrapping at the length of 4 leaves 0.5.
  EXPECT_NEAR(anim.clip("Spin").time, 0.5, 1e-3) << "a looping clip wraps";

  t.engine.time().setTimeScale(0);
  t.runFor(1, 0.01);
  EXPECT_NEAR(anim.clip("Spin").time, 0.5, 1e-3);
  t.engine.time().setTimeScale(1);

  anim.play("Stop");
  EXPECT_FALSE(anim.clip("Spin").playing);
  t.runFor(1.5, 0.01);
  EXPECT_FALSE(anim.isPlaying()) << "a clip that does not loop stops at its end";
  // A clip that ends stays at its full length; it is not rewound to zero.
  EXPECT_EQ(anim.clip("Stop").time, 1.f);
}

// Asks for a clip the object does not have from inside onStart, so the failure passes through the
// engine's own error handling.
struct SetsSpeed : engine::Component {
  void onStart() override { object().getComponent<LegacyAnimation>()->clip("Flap").speed = 2; }
};

TEST(LegacyAnimation, AnUnknownClipIsAContentErrorThatNamesTheClip) {
  TestEngine t;
  auto& object = t.engine.createObject("Target");
  object.addComponent<LegacyAnimation>().addClip("Break", 1);
  object.addComponent<SetsSpeed>();
  t.engine.tick(0);
  auto errors = t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The message names the failing component and callback first, then the animation, the clip asked
  // for and the clips it has.
  EXPECT_EQ(errors[0],
            "SetsSpeed on Target: onStart: LegacyAnimation on Target: no animation clip \"Flap\" "
            "(it has \"Break\")");
}

}  // namespace
