/*
 * Drives the range's on-screen controls against a loaded aircraft and reads the effect back from
 * the aircraft and the HUD. The fixture loads the range and runs one frame before each test. Input
 * goes in through the slider and through buttons found by their scene path.
 */
#include <gtest/gtest.h>

#include "content/AircraftData.h"
#include "content/lab/FlightRange.h"
#include "content/lab/RangeHud.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "support/TestEngine.h"

namespace {

class RangeHudTest : public ::testing::Test {
 protected:
  // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor does
  // not allow.
  RangeHudTest() {
    auto load = content::AircraftData::load(content::AircraftData::defaultFile());
    EXPECT_TRUE(load.ok()) << load.error;
    range = content::FlightRange::load(t.engine, load.aircraft.front(), false);
    t.run(1);
  }
  // The path must name an existing object with a Button, since both lookups are dereferenced
  // unchecked.
  engine::Button& button(const char* path) {
    return *t.engine.find(path)->getComponent<engine::Button>();
  }

  // Declared before range, so the engine is built first and destroyed last.
  testing_support::TestEngine t;
  content::FlightRange range;
};

TEST_F(RangeHudTest, TheThrottleFollowsTheLeverAndStaysThere) {
  engine::Scrollbar& lever = *range.hud->mThrottleSlider;
  const game::AeroplaneController& plane = *range.aircraft;
  // Up to the middle, then to each stop; the throttle moves at its own rate and then holds.
  for (float setting : {0.5f, 1.f, 0.3f, 0.f}) {
    lever.moveTo(setting);
    t.runFor(5);
    EXPECT_NEAR(plane.Throttle(), setting, 0.01f) << setting;
    // Between the stops 0.01 of error is allowed, but at 0 and 1 the throttle must match exactly.
    if (setting == 0 || setting == 1) {
      EXPECT_EQ(plane.Throttle(), setting) << "against the stop";
    }
    // Compared with the value it reached and not with the setting, so the smallest drift in two
    // more seconds fails.
    float held = plane.Throttle();
    t.runFor(2);
    EXPECT_EQ(plane.Throttle(), held) << setting;
  }
}

TEST_F(RangeHudTest, TheGearButtonSwitchesTheLightAndTheGear) {
  engine::Image& light = *range.hud->LandingGearEnabledImage;
  auto& gear = *range.aircraft->LandingGearObj->getComponent<engine::AnimationController>();
  EXPECT_TRUE(light.isActiveAndEnabled()) << "the aircraft starts on its wheels";
  button("Canvas/GearButton").click();
  EXPECT_FALSE(light.isActiveAndEnabled());
  EXPECT_EQ(gear.lastTrigger(), "Close");
  button("Canvas/GearButton").click();
  EXPECT_TRUE(light.isActiveAndEnabled());
  EXPECT_EQ(gear.lastTrigger(), "Open");
  // Two presses bring the gear flag back to 1, and neither of them touches the brake flag.
  EXPECT_EQ(range.hud->gear, 1);
  EXPECT_EQ(range.hud->Break, 0);
  button("Canvas/BrakeButton").click();
  EXPECT_EQ(range.hud->Break, 1);
}

}  // namespace
