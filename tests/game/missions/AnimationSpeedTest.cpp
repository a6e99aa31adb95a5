/*
 * Checks that the component applies its speed to the one named clip during the first frame, and
 * that a missing animation component or clip ends up in the error log.
 */
#include <gtest/gtest.h>

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"
#include "game/missions/AnimationSpeed.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(AnimationSpeed, SetsTheSpeedOfItsClipOnly) {
  TestEngine t;
  auto& o = t.engine.createObject("Crane");
  auto& animation = o.addComponent<engine::LegacyAnimation>();
  animation.addClip("Idle", 2);
  animation.addClip("Swing", 4);
  auto& s = o.addComponent<game::AnimationSpeed>();
  s.AnimationClipName = "Swing";
  s.speed = 0.25f;
  t.run(1);
  EXPECT_EQ(animation.clip("Swing").speed, 0.25f);
  // The second clip keeps the default speed of 1, so the setting is not applied to the whole
  // animation.
  EXPECT_EQ(animation.clip("Idle").speed, 1.f);
}

TEST(AnimationSpeed, AMissingAnimationOrClipIsAContentError) {
  TestEngine t;
  auto& bare = t.engine.createObject("Bare");
  bare.addComponent<game::AnimationSpeed>().AnimationClipName = "Swing";
  auto& other = t.engine.createObject("Other");
  other.addComponent<engine::LegacyAnimation>().addClip("Idle", 1);
  other.addComponent<game::AnimationSpeed>().AnimationClipName = "Swing";
  t.run(1);
  // The errors come in the order the objects were created: first the one without an animation
  // component, then the one whose animation lacks the clip.
  auto errors = t.logSink->texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("anim"), std::string::npos);
  EXPECT_NE(errors[1].find("Swing"), std::string::npos);
}

}  // namespace
