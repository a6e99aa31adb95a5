#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/missions/TimerController.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using game::TimerController;
using testing_support::TestEngine;

namespace {

TEST(TimerController, ShowsWholeMinutesWithoutWrapping) {
  for (auto [seconds, text] : {std::pair{0.f, "00:00:00"},
                               {59.99f, "00:00:59"},
                               {60.f, "00:01:00"},
                               {75.9f, "00:01:15"},
                               {3725.f, "00:62:05"}}) {
    EXPECT_EQ(TimerController::ClockText(seconds), text) << seconds;
  }
}

struct Clock {
  explicit Clock(bool running) {
    auto& object = t.engine.createObject("Clock");
    text = &object.addComponent<engine::Text>("Ready");
    clock = &object.addComponent<TimerController>();
    clock->isTimerON = running;
    clock->TimerText = text;
  }
  TestEngine t;
  engine::Text* text = nullptr;
  TimerController* clock = nullptr;
};

TEST(TimerController, CountsGameTimeWhileItRunsAndShowsItEveryFrame) {
  Clock c(true);
  EXPECT_EQ(TimerController::Agent.get(), c.clock);
  EXPECT_EQ(c.text->text(), "Ready");
  c.t.runFor(61.5);
  EXPECT_NEAR(c.clock->Elapsed(), 61.5f, 0.05f);
  EXPECT_EQ(c.text->text(), "00:01:01");
  // Within the same second the text stays, but a label written over shows the clock again at
  // the next frame.
  c.text->setText("overwritten");
  c.t.run(1);
  EXPECT_EQ(c.text->text(), "00:01:01");

  // Paused for any length of real time: nothing is added.
  c.t.engine.time().setTimeScale(0);
  c.t.runFor(300);
  EXPECT_NEAR(c.clock->Elapsed(), 61.5f, 0.05f);
  EXPECT_EQ(c.text->text(), "00:01:01");

  // Slow motion counts game time, not real time.
  c.t.engine.time().setTimeScale(0.5f);
  c.t.runFor(4);
  EXPECT_NEAR(c.clock->Elapsed(), 63.5f, 0.05f);

  // Switched off for good: neither the count nor the text changes.
  c.clock->isTimerON = false;
  c.text->setText("kept");
  c.t.engine.time().setTimeScale(1);
  c.t.runFor(10);
  EXPECT_NEAR(c.clock->Elapsed(), 63.5f, 0.05f);
  EXPECT_EQ(c.text->text(), "kept");
}

TEST(TimerController, AFrameAllocatesNothing) {
  Clock c(true);
  c.t.run(1);
  testing_support::HeapCounter count;
  for (int i = 0; i < 100; ++i)
    c.clock->onFrame();
  EXPECT_EQ(count.count(), 0);
}

TEST(TimerController, AClockThatNeverRunsLeavesTheScenesText) {
  Clock c(false);
  c.t.runFor(5);
  EXPECT_EQ(c.clock->Elapsed(), 0);
  EXPECT_EQ(c.text->text(), "Ready");
}

}  // namespace
