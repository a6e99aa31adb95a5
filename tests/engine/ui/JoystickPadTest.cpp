/*
 * Checks that a JoystickPad turns pointer positions into stick values: the offset from the base's
 * centre divided by its radius, limited to length 1. A finger owns the stick from down to up, and
 * push() is refused in that time.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/UiEvents.h"

using engine::UiEvents;

namespace {

TEST(JoystickPad, AFingerMovesTheStickFromTheBaseCentreHeldToTheRimAndTheKnobFollows) {
  ui_test::UiTestScene s;
  auto& stick = s.t.engine.createObject("Joystick").addComponent<engine::OnScreenJoystick>();
  auto& base = s.box("Base", {100, 100}, {200, 200});  // centre (200, 200), radius 100
  base.addComponent<engine::Image>();
  auto& pad = base.addComponent<engine::JoystickPad>();
  pad.joystick = stick;
  auto& knob = s.widget("Knob", {.size = {60, 60}}, &base);
  pad.knob = knob.getComponent<engine::UiRect>();

  EXPECT_EQ(UiEvents::pointerDown(s.t.engine, 1, {250, 200}), &pad);
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick.Vertical(), 0.f);
  UiEvents::pointerMove(s.t.engine, 1, {200, 600});  // far above the pad
  EXPECT_FLOAT_EQ(stick.Vertical(), 1.f);
  // The offset (300, 300) over radius 100 is (3, 3), brought back to length 1 along the same
  // diagonal.
  UiEvents::pointerMove(s.t.engine, 1, {500, 500});
  EXPECT_NEAR(stick.Horizontal(), 0.70710678f, 1e-5f) << "on the rim, not in its corner";
  EXPECT_NEAR(stick.Vertical(), 0.70710678f, 1e-5f);
  s.t.engine.tick(0.02);
  EXPECT_NEAR(knob.getComponent<engine::UiRect>()->position().x, 70.710678f, 1e-3f);
  EXPECT_FALSE(pad.push(-1, 0)) << "a finger already holds it";
  UiEvents::pointerUp(s.t.engine, 1, {500, 500});
  EXPECT_FALSE(stick.held());

  EXPECT_TRUE(pad.push(-1, 0.5f));
  // Unlike a finger's offset, the -1 is not shortened, though (-1, 0.5) is longer than 1.
  EXPECT_EQ(stick.Horizontal(), -1.f);
  base.setActive(false);
  EXPECT_FALSE(stick.held()) << "a hidden pad lets go";
}

}  // namespace
