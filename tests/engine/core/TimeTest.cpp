/*
 * Checks how the engine turns frame time into game time and fixed steps, by counting the steps a
 * component receives under different time scales and step lengths.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct StepCounter : engine::Component {
  int steps = 0;
  float lastDelta = 0;
  void onFixedStep() override {
    ++steps;
    lastDelta = engine::time().deltaTime();
  }
};

TEST(Time, FixedStepsComeFromAccumulatedGameTime) {
  TestEngine t;
  auto& counter = t.engine.createObject("C").addComponent<StepCounter>();
  t.runFor(1.0);  // 60 frames
  // One second of game time at 0.02 per step makes 50 steps, although it arrives in 60 frames.
  EXPECT_EQ(counter.steps, 50);
  EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f) << "inside a step the delta is the step length";

  t.engine.time().setTimeScale(0);
  t.runFor(2.0);
  EXPECT_EQ(counter.steps, 50) << "time scale 0 stops physics";
  EXPECT_NEAR(t.engine.time().unscaledTime(), 3.0, 1e-6);
  EXPECT_NEAR(t.engine.time().time(), 1.0, 1e-6);
}

TEST(Time, SlowMotionWithAScaledStepKeepsFiftyStepsPerRealSecond) {
  TestEngine t;
  auto& counter = t.engine.createObject("C").addComponent<StepCounter>();
  float captured = t.engine.time().fixedDeltaTime();
  t.engine.time().setTimeScale(0.2f);
  // With both scaled by 0.2 the step is 0.004, and a real second brings 0.2 game seconds: again 50
  // steps. Three such seconds make the 0.6 checked at the end.
  t.engine.time().setFixedDeltaTime(0.2f * captured);
  for (int second = 1; second <= 3; ++second) {
    t.runFor(1.0);
    EXPECT_EQ(counter.steps, 50 * second);
  }
  EXPECT_NEAR(t.engine.time().time(), 0.6, 1e-5);
}

TEST(Time, ALongFrameIsCappedBeforeScaling) {
  TestEngine t;
  t.engine.time().setTimeScale(2);
  t.engine.tick(5.0);
  EXPECT_FLOAT_EQ(t.engine.time().unscaledDeltaTime(), 5.f);
  // The 5 seconds are cut to 1/3 and then doubled by the time scale, giving 2/3. Capping after
  // scaling would give 1/3. The unscaled delta still reports the full 5.
  EXPECT_FLOAT_EQ(t.engine.time().deltaTime(), 2.f / 3.f);
}

}  // namespace
