/*
 * Checks that a toast switches itself off after its set number of real seconds, with the game
 * clock stopped, and that a later showing gets the full time again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ui/ToastOff.h"
#include "support/TestEngine.h"

using game::ToastOff;
using testing_support::TestEngine;

namespace {

TEST(ToastOff, HidesItselfAfterItsTimeOfRealTimeEvenOnAStoppedClock) {
  TestEngine t;
  auto& toast = t.engine.createObject("NotEnoughCash");
  toast.setActive(false);
  // Set while the toast is off, so the first showing already counts with 3; 2.95 and 3.05 seconds
  // bracket it.
  toast.addComponent<ToastOff>().timetoOFF = 3;
  engine::time().setTimeScale(0);
  toast.setActive(true);
  t.runFor(2.95);
  EXPECT_TRUE(toast.activeSelf());
  t.runFor(0.1);
  EXPECT_FALSE(toast.activeSelf());

  // Shown again, it counts from the new showing.
  toast.setActive(true);
  t.runFor(2.95);
  EXPECT_TRUE(toast.activeSelf());
  t.runFor(0.1);
  EXPECT_FALSE(toast.activeSelf());
}

}  // namespace
