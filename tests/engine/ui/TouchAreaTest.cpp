/*
 * Checks that a TouchArea reports touch as a whole, from the first finger down to the last one up,
 * while one leading finger drives the pointer movement in the shared input. The lead passes on
 * when that finger lifts, and a tick clears the movement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiEvents.h"

using engine::UiEvents;

namespace {

TEST(TouchArea, ReportsTheFirstDownAndTheLastLiftAndTheLeadingFingerMovesThePointer) {
  ui_test::UiTestScene s;
  auto& o = s.box("TouchUI", {0, 0}, {1000, 500});
  o.addComponent<engine::Image>();
  auto& area = o.addComponent<engine::TouchArea>();
  std::vector<bool> heard;
  area.onTouch.addListener([&](bool down) { heard.push_back(down); });
  engine::VirtualInput& in = engine::input();

  UiEvents::pointerDown(s.t.engine, 1, {100, 100});
  UiEvents::pointerMove(s.t.engine, 1, {150, 80});
  UiEvents::pointerDown(s.t.engine, 2, {600, 300});
  UiEvents::pointerMove(s.t.engine, 2, {900, 300});  // not the leading finger
  // A tenth of the leading finger's way, (50, -20); the 300 pixels of finger 2 do not count.
  EXPECT_FLOAT_EQ(in.pointerMovementX(), 5.f);
  EXPECT_FLOAT_EQ(in.pointerMovementY(), -2.f);
  EXPECT_EQ(in.axis(engine::VirtualInput::kMouseX), 0.f) << "the stick axes stay untouched";
  s.t.engine.tick(0.02);
  EXPECT_EQ(in.pointerMovementX(), 0.f);

  UiEvents::pointerUp(s.t.engine, 1, {150, 80});
  EXPECT_EQ(heard, std::vector<bool>{true});
  UiEvents::pointerMove(s.t.engine, 2, {910, 310});  // now it leads
  // Measured from finger 2's own last place: (910 - 900) / 10 = 1.
  EXPECT_FLOAT_EQ(in.pointerMovementX(), 1.f);
  o.setActive(false);
  EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "switched off while touched";
  EXPECT_FALSE(area.touched());
}

}  // namespace
