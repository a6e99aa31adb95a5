/*
 * Tests how the flight input component turns the mouse axes or an on-screen joystick into bank and
 * pitch commands, and how it hands on throttle, yaw and air brakes. The control scheme stored in
 * `GameData` picks the stick. Each test adds the component, sets the scheme and the inputs, runs
 * physics steps, and then mostly reads back what the aeroplane received. The order matters: adding
 * the component zeroes "Vertical" and "Horizontal", so values meant to reach the aeroplane are set
 * after it.
 */
#include <gtest/gtest.h>

#include "TestAircraft.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "game/flight/AeroplaneUserControl4Axis.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::kDegToRad;
using engine::LogLevel;
using engine::OnScreenJoystick;
using engine::Quaternion;
using engine::Vector3;
using flight_test::TestAircraft;
using game::AeroplaneUserControl4Axis;
using game::GameData;
using testing_support::TestEngine;

namespace {

constexpr float kStep = 0.02f;

/// A parked aircraft (no rigid body, so it holds its attitude) with the flight input.
class AeroplaneUserControl4AxisTest : public ::testing::Test {
 protected:
  AeroplaneUserControl4AxisTest() : aircraft(t.engine, {.rigidBody = false}) {
    // With the flight model's own auto-level off, the inputs it reports are exactly the
    // commands it was given, an exact 0 included.
    aircraft.plane->m_AutoRollLevel = 0;
    aircraft.plane->m_AutoPitchLevel = 0;
    aircraft.plane->m_AutoTurnPitch = 0;
  }

  AeroplaneUserControl4Axis& AddControl() {
    return aircraft.root->addComponent<AeroplaneUserControl4Axis>();
  }
  OnScreenJoystick& AddJoystick(float horizontal, float vertical) {
    auto& joystick = t.engine.createObject("Joystick").addComponent<OnScreenJoystick>();
    joystick.setStick(horizontal, vertical);
    return joystick;
  }
  /// Two physics steps: the second command starts from the angles the first step measured.
  void Fly() { t.run(2, kStep); }

  // Declared before `aircraft`, which is built from its engine and must be destroyed first.
  TestEngine t;
  TestAircraft aircraft;
};

TEST_F(AeroplaneUserControl4AxisTest, SticksCommandBankAndPitchAnglesInEachScheme) {
  constexpr float k20 = 20 * kDegToRad;
  constexpr float k40 = 40 * kDegToRad;
  constexpr float k30 = 30 * kDegToRad;
  // The expected roll and pitch are the angle asked for minus the angle held, in radians and
  // limited to ±1. Full stick asks for 80°, so 0.25 from level flight gives 20°, about 0.349.
  struct Case {
    int scheme;
    // Where one stick is expected to steer, the first rows put 0.9 on the other. That would ask
    // for 72°, about 1.26 radians, and saturate at 1, so reading the wrong device can't pass.
    float mouseX, mouseY;
    float joystickX, joystickY;
    // Negative z is a bank to the right and positive x is nose down. A negative pitch command
    // raises the nose.
    Vector3 attitude;  // euler degrees
    float roll, pitch;
  };
  // In the first saturating row, full right asks for 80° while the aircraft is banked 30° left:
  // the error of 110° is about 1.92 radians and is cut to 1.
  const Case cases[] = {
      {1, 0.25f, -0.5f, 0.9f, 0.9f, {0, 0, 0}, k20, -k40},
      {0, 0.25f, -0.5f, 0.9f, 0.9f, {0, 0, 0}, k20, -k40},
      {2, 0.9f, 0.9f, 0.25f, -0.5f, {0, 0, 0}, k20, -k40},
      // A released joystick levels the aircraft: bank 30° right, nose 10° down.
      {2, 0, 0, 0, 0, {0, 0, -30}, -k30, 0},
      {2, 0, 0, 0, 0, {10, 0, 0}, 0, -10 * kDegToRad},
      // Full right while already banked 80° right: nothing left to do.
      {2, 0, 0, 1, 0, {0, 0, -80}, 0, 0},
      // Errors beyond one radian saturate.
      {1, 1, 0, 0, 0, {0, 0, 30}, 1, 0},
      {1, -1, 1, 0, 0, {0, 0, 0}, -1, 1},
      // Any other scheme ignores every stick but still levels.
      {3, 1, 1, 1, 1, {0, 0, -30}, -k30, 0},
      {-1, 1, 1, 1, 1, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    TestEngine local;
    TestAircraft a(local.engine, {.rigidBody = false});
    // The fixture's constructor changed only its own aircraft, so this one needs its auto-level
    // turned off too.
    a.plane->m_AutoRollLevel = a.plane->m_AutoPitchLevel = a.plane->m_AutoTurnPitch = 0;
    a.setRotation(Quaternion::euler(c.attitude));
    a.root->addComponent<AeroplaneUserControl4Axis>();
    local.engine.createObject("Joystick")
        .addComponent<OnScreenJoystick>()
        .setStick(c.joystickX, c.joystickY);
    GameData::SetDefaultControls(c.scheme);
    engine::input().setAxis("Mouse X", c.mouseX);
    engine::input().setAxis("Mouse Y", c.mouseY);
    local.run(2, kStep);
    EXPECT_NEAR(a.plane->RollInput(), c.roll, 1e-5)
        << "scheme " << c.scheme << " x " << c.attitude.x << " z " << c.attitude.z;
    EXPECT_NEAR(a.plane->PitchInput(), c.pitch, 1e-5)
        << "scheme " << c.scheme << " x " << c.attitude.x << " z " << c.attitude.z;
  }
}

TEST_F(AeroplaneUserControl4AxisTest, ThrottleYawAndAirBrakesPassThroughInEveryScheme) {
  auto& control = AddControl();
  // Scheme 2 logs an error and stops its step when there is no joystick, so one must exist even
  // though its stick stays centred.
  AddJoystick(0, 0);
  for (int scheme : {0, 1, 2, 3}) {
    GameData::SetDefaultControls(scheme);
    engine::input().setAxis("Vertical", 0.7f);
    engine::input().setAxis("Horizontal", -0.4f);
    engine::input().pressButton("Fire1");
    Fly();
    EXPECT_FLOAT_EQ(control.m_Throttle, 0.7f) << scheme;
    EXPECT_FLOAT_EQ(control.m_Yaw, -0.4f) << scheme;
    EXPECT_TRUE(control.m_AirBrakes) << scheme;
    EXPECT_FLOAT_EQ(aircraft.plane->ThrottleInput(), 0.7f);
    EXPECT_FLOAT_EQ(aircraft.plane->YawInput(), -0.4f);
    EXPECT_TRUE(aircraft.plane->AirBrakes());

    // Letting go shows that the brakes follow the button rather than latch, and the next scheme
    // starts with them off.
    engine::input().releaseButton("Fire1");
    Fly();
    EXPECT_FALSE(aircraft.plane->AirBrakes()) << scheme;
  }
}

TEST_F(AeroplaneUserControl4AxisTest, ANewFlightStartsWithTheThrottleHeldAndNoYaw) {
  // Set before the component is added, so that the zeros below can only come from adding it.
  engine::input().setAxis("Vertical", 0.8f);
  engine::input().setAxis("Horizontal", 0.5f);
  AddControl();
  EXPECT_EQ(engine::input().axis("Vertical"), 0);
  EXPECT_EQ(engine::input().axis("Horizontal"), 0);
  // Fifty steps of 0.02 s make one second, time for a leftover 0.8 on "Vertical" to open the
  // throttle.
  t.run(50, kStep);
  EXPECT_EQ(aircraft.plane->Throttle(), 0);
}

TEST_F(AeroplaneUserControl4AxisTest, ASchemeChangeTakesEffectAtTheNextStep) {
  AddControl();
  AddJoystick(-0.25f, 0);
  engine::input().setAxis("Mouse X", 0.5f);
  GameData::SetDefaultControls(1);
  Fly();
  EXPECT_NEAR(aircraft.plane->RollInput(), 40 * kDegToRad, 1e-5);
  GameData::SetDefaultControls(2);
  // One step is enough here, since the angles were already measured during `Fly`.
  t.run(1, kStep);
  EXPECT_NEAR(aircraft.plane->RollInput(), -20 * kDegToRad, 1e-5);
}

TEST_F(AeroplaneUserControl4AxisTest, ReadsTheJoystickCreatedLast) {
  AddControl();
  AddJoystick(0.5f, 0);
  AddJoystick(-0.5f, 0);
  GameData::SetDefaultControls(2);
  Fly();
  // The first joystick would have given +40°, so the sign tells which one was read.
  EXPECT_NEAR(aircraft.plane->RollInput(), -40 * kDegToRad, 1e-5);
}

TEST_F(AeroplaneUserControl4AxisTest, JoystickSchemeWithoutAJoystickIsAContentError) {
  AddControl();
  GameData::SetDefaultControls(2);
  Fly();
  EXPECT_TRUE(t.logSink->contains(LogLevel::Error, "no on-screen joystick"));
  // The step stopped before `Move`, which would have measured the altitude.
  EXPECT_EQ(aircraft.plane->Altitude(), 0);
}

TEST_F(AeroplaneUserControl4AxisTest, AStepAllocatesNothing) {
  auto& control = AddControl();
  AddJoystick(0.3f, -0.2f);
  engine::input().setAxis("Vertical", 1);
  engine::input().pressButton("Fire1");
  for (int scheme : {1, 2}) {
    GameData::SetDefaultControls(scheme);
    // Runs before the counter exists, so anything allocated in the first steps under a scheme is
    // left out.
    Fly();
    // Only direct calls to the component's step follow, which keeps the engine's own frame work
    // out of the count.
    testing_support::HeapCounter count;
    for (int i = 0; i < 100; ++i)
      control.onFixedStep();
    EXPECT_EQ(count.count(), 0) << scheme;
  }
}

}  // namespace
