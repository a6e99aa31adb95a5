/*
 * Tests the on-screen stick and the static slot that points to the current one. The slot is
 * followed through creation, activation, destruction and engine shutdown; being static it outlives
 * an engine, so it must be null again once the engine is gone.
 */
#include <gtest/gtest.h>

#include "engine/input/OnScreenJoystick.h"
#include "support/TestEngine.h"

using engine::OnScreenJoystick;
using testing_support::TestEngine;

namespace {

TEST(OnScreenJoystick, TheJoystickCreatedLastIsTheAgentAndItsDestructionClearsTheSlot) {
  TestEngine t;
  EXPECT_EQ(OnScreenJoystick::Agent, nullptr);
  auto& leftObject = t.engine.createObject("JoystickLeft");
  auto& left = leftObject.addComponent<OnScreenJoystick>();
  auto& rightObject = t.engine.createObject("JoystickRight");
  // Switched off before the component is added, which puts off its creation until the object is
  // activated.
  rightObject.setActive(false);
  auto& right = rightObject.addComponent<OnScreenJoystick>();
  EXPECT_EQ(OnScreenJoystick::Agent, &left) << "an inactive joystick is not created yet";

  rightObject.setActive(true);
  EXPECT_EQ(OnScreenJoystick::Agent, &right);
  rightObject.setActive(false);
  // Off and on again must not make the left joystick the agent, or the slot would follow
  // activation instead of creation.
  leftObject.setActive(false);
  leftObject.setActive(true);
  EXPECT_EQ(OnScreenJoystick::Agent, &right) << "it publishes itself at creation only";

  t.engine.destroy(leftObject);
  // Destruction takes effect in a frame, so the tick must come before the slot is read.
  t.engine.tick(0);
  EXPECT_EQ(OnScreenJoystick::Agent, &right) << "destroying another joystick leaves the slot";
  t.engine.destroy(rightObject);
  t.engine.tick(0);
  EXPECT_EQ(OnScreenJoystick::Agent, nullptr);
}

TEST(OnScreenJoystick, TheEngineGoingClearsTheAgent) {
  {
    TestEngine t;
    t.engine.createObject("Joystick").addComponent<OnScreenJoystick>();
    EXPECT_NE(OnScreenJoystick::Agent, nullptr);
  }
  EXPECT_EQ(OnScreenJoystick::Agent, nullptr);
}

TEST(OnScreenJoystick, StickPositionsAreClampedAndTheDeadZoneReadsZero) {
  TestEngine t;
  auto& stick = t.engine.createObject("Joystick").addComponent<OnScreenJoystick>();
  stick.deadZone = 0.1f;
  struct Case {
    float h, v, expectedH, expectedV;
  };
  // Values beyond 1 are cut to the range, so (3, -7) reads (1, -1). 0.05 falls in the dead zone of
  // 0.1 and reads 0, while exactly 0.1 is kept.
  for (Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{-0.5f, 0.25f, -0.5f, 0.25f},
                 Case{3, -7, 1, -1}, Case{0.05f, -0.05f, 0, 0}, Case{0.1f, 0, 0.1f, 0}}) {
    stick.setStick(c.h, c.v);
    EXPECT_EQ(stick.Horizontal(), c.expectedH) << c.h << ", " << c.v;
    EXPECT_EQ(stick.Vertical(), c.expectedV) << c.h << ", " << c.v;
  }
}

TEST(OnScreenJoystick, SwitchingTheJoystickOffLetsGoOfTheStick) {
  TestEngine t;
  auto& object = t.engine.createObject("Joystick");
  auto& stick = object.addComponent<OnScreenJoystick>();
  stick.setStick(1, 1);
  EXPECT_TRUE(stick.held());
  object.setActive(false);
  EXPECT_EQ(stick.Horizontal(), 0.f);
  EXPECT_EQ(stick.Vertical(), 0.f);
}

}  // namespace
