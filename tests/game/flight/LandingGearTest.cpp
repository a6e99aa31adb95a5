/*
 * Checks the component that raises and lowers the landing gear by itself from altitude and
 * vertical speed. The fixture holds one aircraft; AddGear attaches the component, and FrameAt then
 * places the aircraft, lets the flight model measure it and runs one frame. State and fired
 * animation triggers are compared after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAircraft.h"
#include "game/flight/LandingGear.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::LogLevel;
using flight_test::TestAircraft;
using game::LandingGear;
using GearState = game::LandingGear::GearState;
using testing_support::TestEngine;

namespace {

/// An aircraft over no ground, so that its altitude is its world height.
class LandingGearTest : public ::testing::Test {
 protected:
  LandingGearTest() : aircraft(t.engine) {}

  // The gear gets an animator of its own, so the trigger history holds nothing but what this
  // component fired.
  LandingGear& AddGear() {
    auto& gear = aircraft.root->addComponent<LandingGear>();
    animator =
        &aircraft.root->createChild("GearAnimation").addComponent<engine::AnimationController>();
    gear.m_Animator = animator;
    t.engine.tick(0);
    return gear;
  }

  /// One frame at `altitude`, moving vertically at `climb`.
  void FrameAt(float altitude, float climb) {
    // Order matters: Move measures the new position and velocity, and only then does the frame run
    // the gear logic. The tick has zero length, so the aircraft stays at the given altitude.
    aircraft.setPosition({0, altitude, 0});
    if (aircraft.body) aircraft.body->setVelocity({0, climb, 0});
    aircraft.plane->Move(0, 0, 0, 0, false);
    t.engine.tick(0);
  }

  // Declared before the aircraft, which is built in this engine and must not outlive it.
  TestEngine t;
  TestAircraft aircraft;
  engine::AnimationController* animator = nullptr;
};

TEST_F(LandingGearTest, RaisesWhenClimbingAboveAndLowersWhenDescendingBelowTheAltitude) {
  LandingGear& gear = AddGear();
  struct Frame {
    float altitude, climb;
    GearState state;
    size_t triggers;
  };
  // State carries over from row to row, so their order counts. Both conditions are needed and 40
  // itself is on neither side: 41 without climb keeps the gear down, and 39 while climbing keeps
  // it up.
  const Frame frames[] = {
      {39, 5, GearState::Lowered, 0},  {40, 0, GearState::Lowered, 0},
      {40, 5, GearState::Lowered, 0},  {41, 0, GearState::Lowered, 0},
      {41, 5, GearState::Raised, 1},   {60, 5, GearState::Raised, 1},
      {39, 1, GearState::Raised, 1},   {41, -5, GearState::Raised, 1},
      {40, -5, GearState::Raised, 1},  {39, -5, GearState::Lowered, 2},
      {20, -5, GearState::Lowered, 2}, {41, 5, GearState::Raised, 3},
  };
  for (const Frame& f : frames) {
    FrameAt(f.altitude, f.climb);
    EXPECT_EQ(gear.m_State, f.state) << f.altitude << " " << f.climb;
    EXPECT_EQ(animator->triggerHistory().size(), f.triggers) << f.altitude << " " << f.climb;
  }
  // Raising fires "Open" and lowering fires "Close".
  EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"Open", "Close", "Open"}));
}

TEST_F(LandingGearTest, DoesNothingWithoutARigidBody) {
  TestEngine local;
  TestAircraft parked(local.engine, {.rigidBody = false});
  auto& gear = parked.root->addComponent<LandingGear>();
  local.engine.tick(0);
  // Well above 40, so height alone must not raise the gear when there is no body to give a
  // vertical speed.
  parked.setPosition({0, 100, 0});
  parked.plane->Move(0, 0, 0, 0, false);
  local.engine.tick(0);
  EXPECT_EQ(gear.m_State, GearState::Lowered);
  EXPECT_TRUE(local.logSink->texts(LogLevel::Error).empty());
}

TEST_F(LandingGearTest, AFrameAllocatesNothing) {
  LandingGear& gear = AddGear();
  // Raises the gear before counting, so the one-time trigger is not part of the measurement.
  FrameAt(60, 5);
  testing_support::HeapCounter count;
  for (int i = 0; i < 100; ++i)
    gear.onFrame();
  EXPECT_EQ(count.count(), 0);
}

}  // namespace
