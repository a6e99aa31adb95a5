/*
 * Checks that TutorialHandler2 publishes itself and copies the physics step, yet leaves button,
 * time scale and error log alone when its flag is raised and its methods are called.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/flight/TutorialHandler2.h"
#include "support/TestEngine.h"

using game::TutorialHandler2;
using testing_support::TestEngine;

namespace {

TEST(TutorialHandler2, PublishesItselfAndKeepsThePhysicsStepButChangesNothing) {
  TestEngine t;
  // Set before the component is added and compared before a frame runs, so the copy must be taken
  // during addComponent.
  engine::time().setFixedDeltaTime(0.01f);
  auto& buttonObject = t.engine.createObject("TakeOff");
  auto& takeOff = buttonObject.addComponent<engine::Button>();
  auto& handler = t.engine.createObject("Tutorial").addComponent<TutorialHandler2>();
  handler.TakeOff = takeOff;
  EXPECT_EQ(TutorialHandler2::Agent.get(), &handler);
  EXPECT_EQ(handler.fixedDeltaTime, 0.01f);

  // The mission path raises its flags; nothing acts on them.
  handler.ReadyToTakeOff = -1;
  handler.DisableAllGameGUI();
  handler.DisableAllControlTips();  // its tips are not even set
  t.run(3);
  EXPECT_TRUE(takeOff.interactable());
  EXPECT_EQ(engine::time().timeScale(), 1);
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
}

}  // namespace
