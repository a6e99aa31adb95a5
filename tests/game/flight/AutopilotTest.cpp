#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "TestAircraft.h"
#include "engine/core/Contact.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"
#include "game/flight/Autopilot.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

using engine::kRadToDeg;
using engine::Vector3;
using flight_test::TestAircraft;
using game::AutopilotPhase;
using game::GameData;
using testing_support::TestEngine;

namespace {

constexpr double kFrame = 1.0 / 60;
const game::Runway kRunway{.threshold = {0, 0, 0}, .end = {0, 0, 1000}, .width = 30};

/// Counts the solid contacts of the aircraft's airframe: a good landing has none.
struct ContactProbe : engine::Component {
  int collisions = 0;
  void onCollisionBegin(const engine::Contact&) override { ++collisions; }
};

/// A light trainer over flat ground, tuned like the game's first aircraft, with the controls a
/// player has: the flight input, a gear button and its light (shown: gear down), a brake button
/// and an on-screen joystick. The autopilot flies it through them; there is no throttle slider
/// unless a test adds one.
class AutopilotTest : public ::testing::Test {
 public:
  AutopilotTest() : aircraft(t.engine, {.gravity = true, .position = {0, 1.4f, 30}}) {
    flight_test::MakeGround(t.engine, 0);

    engine::RigidBody& body = *aircraft.body;
    body.setMass(600);
    body.setDrag(0.02f);
    body.setAngularDrag(0.075f);
    game::AeroplaneController& plane = *aircraft.plane;
    plane.m_MaxEnginePower = 2400;
    plane.m_Lift = 9.7f;
    plane.m_ZeroLiftSpeed = 70;
    plane.m_RollEffect = 700;
    plane.m_PitchEffect = 450;
    plane.m_YawEffect = 600;
    plane.m_BankedTurnEffect = 140;
    plane.m_AerodynamicEffect = 0.03f;
    // Fuselage and wing: their bounds give the body its inertia.
    aircraft.colliderObject->getComponent<engine::BoxCollider>()->setSize({1.2f, 1.2f, 7});
    auto& wing = aircraft.colliderObject->createChild("Wing");
    wing.transform().setLocalPosition({0, 0.5f, 0.6f});
    wing.addComponent<engine::BoxCollider>().setSize({9, 0.2f, 1.6f});
    for (Vector3 mount :
         {Vector3{0, -0.7f, 2.5f}, Vector3{-1.4f, -0.7f, -0.4f}, Vector3{1.4f, -0.7f, -0.4f}}) {
      auto& wheelObject = aircraft.root->createChild("Wheel");
      wheelObject.transform().setLocalPosition(mount);
      auto& wheel = wheelObject.addComponent<engine::WheelCollider>();
      wheel.setRadius(0.3f);
      wheel.setSuspensionDistance(0.3f);
      wheel.setSpring(30000);
      wheel.setDamper(3000);
    }
    auto& input = aircraft.root->addComponent<game::AeroplaneUserControl4Axis>();
    input.maxRollAngle = 60;
    input.maxPitchAngle = 30;
    probe = &aircraft.root->addComponent<ContactProbe>();

    auto& hud = t.engine.createObject("HUD");
    gearButton = &hud.createChild("Gear").addComponent<engine::Button>();
    gearLight = &hud.createChild("GearLight").addComponent<engine::Image>();
    gearButton->onClick.addListener([this] {
      ++gearClicks;
      gearLight->setEnabled(!gearLight->enabled());
    });
    brakeButton = &hud.createChild("Brake").addComponent<engine::HoldButton>();
    brakeButton->virtualButton = "Fire1";
    brakeButton->onClick.addListener([this] { ++brakeClicks; });
    joystick = &hud.createChild("Joystick").addComponent<engine::OnScreenJoystick>();

    pilot = &t.engine.createObject("Autopilot").addComponent<game::Autopilot>();
    pilot->aircraft = plane;
    pilot->gearButton = *gearButton;
    pilot->gearIndicator = *gearLight;
    pilot->brakeButton = *brakeButton;
    pilot->joystick = *joystick;
  }

  /// In the air: `height` up, `distance` along the runway's line (negative: before its
  /// threshold), at `speed` along the runway, gear up and the throttle still closed.
  void StartAirborne(float height, float distance, float speed) {
    aircraft.setPosition({0, height, distance});
    aircraft.body->setVelocity({0, 0, speed});
    gearLight->setEnabled(false);
  }

  /// Runs frames until `done` holds or `seconds` of game time have passed; false on time-out.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double time = 0; time < seconds; time += kFrame) {
      t.run(1, kFrame);
      watch();
      if (done()) return true;
    }
    return false;
  }

  float height() const { return aircraft.root->transform().position().y; }
  Vector3 position() const { return aircraft.root->transform().position(); }
  float heading() const {
    Vector3 f = aircraft.root->transform().forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  }

  // Figures over the frames run so far.
  void watch() { maxBank = std::max(maxBank, aircraft.plane->RollAngle() * kRadToDeg); }
  float maxBank = -90;

  TestEngine t;
  TestAircraft aircraft;
  ContactProbe* probe = nullptr;
  engine::Button* gearButton = nullptr;
  engine::Image* gearLight = nullptr;
  engine::HoldButton* brakeButton = nullptr;
  engine::OnScreenJoystick* joystick = nullptr;
  game::Autopilot* pilot = nullptr;
  int gearClicks = 0;
  int brakeClicks = 0;
};

// A fixture of its own for each case of a table.
struct Flight : AutopilotTest {
  void TestBody() override {}
};

TEST(Autopilot, MovesTheStickOfTheSavedControls) {
  for (int scheme : {0, 1, 2}) {
    Flight f;
    GameData::SetDefaultControls(scheme);
    f.StartAirborne(100, -2000, 40);
    // A point to the right and above: bank right, nose up.
    f.pilot->flyTo(f.position() + Vector3{1000, 0, 1000}, 150);
    f.t.run(2, kFrame);
    float x = scheme == 2 ? f.joystick->Horizontal() : engine::input().axis("Mouse X");
    float y = scheme == 2 ? f.joystick->Vertical() : engine::input().axis("Mouse Y");
    EXPECT_GT(x, 0) << "scheme " << scheme << ": the stick goes right";
    EXPECT_LT(y, 0) << "scheme " << scheme << ": the stick comes back, nose up";
    // The other control is left alone.
    float other = scheme == 2 ? engine::input().axis("Mouse X") : f.joystick->Horizontal();
    EXPECT_EQ(other, 0) << "scheme " << scheme;
  }
}

TEST_F(AutopilotTest, WorksTheThrottleThroughTheSliderOrElseThroughVertical) {
  StartAirborne(100, -2000, 30);
  engine::input().setAxis("Vertical", 0);
  pilot->flyTo({0, 0, 5000}, 100);
  // Slow for the cruise: without a slider the rate axis opens the throttle.
  t.run(3, kFrame);
  EXPECT_GT(engine::input().axis("Vertical"), 0);

  auto& slider = t.engine.createObject("Throttle").addComponent<engine::Scrollbar>();
  pilot->throttleSlider = slider;
  engine::input().setAxis("Vertical", 0);
  t.run(3, kFrame);
  EXPECT_GT(slider.value(), 0.5f) << "the slider is pushed up";
  EXPECT_EQ(engine::input().axis("Vertical"), 0) << "the slider's own binding writes the axis";
}

TEST_F(AutopilotTest, TakesOffWithinTheRunwayAndClimbsToTheHeightWithoutStalling) {
  pilot->takeOff(kRunway, 60);
  ASSERT_TRUE(RunUntil([&] { return pilot->phase() == AutopilotPhase::Climb; }, 40));
  EXPECT_LT(position().z, 500) << "lift-off in the first half of the runway";
  EXPECT_TRUE(gearLight->isActiveAndEnabled()) << "gear still down just after lift-off";

  float slowest = 1000;
  ASSERT_TRUE(RunUntil(
      [&] {
        slowest = std::min(slowest, aircraft.plane->ForwardSpeed());
        return pilot->phase() == AutopilotPhase::Cruise;
      },
      60));
  EXPECT_GT(slowest, 30) << "the climb keeps its speed";
  EXPECT_NEAR(aircraft.plane->Altitude(), 60, 5);
  EXPECT_FALSE(gearLight->isActiveAndEnabled()) << "gear up in the climb";
  EXPECT_EQ(gearClicks, 1);
  EXPECT_NEAR(position().x, 0, 5) << "along the runway's line";
  EXPECT_EQ(probe->collisions, 0);
}

TEST_F(AutopilotTest, TurnsToAPointAndHoldsItsHeight) {
  StartAirborne(100, -2000, 40);
  Vector3 target = position() + Vector3{1200, 0, 400};
  pilot->flyTo(target, 100);
  float lowest = 1000, highest = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        lowest = std::min(lowest, height());
        highest = std::max(highest, height());
        return pilot->arrived();
      },
      90));
  Vector3 off = target - position();
  EXPECT_LT(std::hypot(off.x, off.z), pilot->settings.arrivalRadius + 1);
  EXPECT_GT(maxBank, 15) << "a banked turn to the right";
  EXPECT_GT(heading(), 45) << "now heading right of where it started";
  EXPECT_GT(lowest, 90);
  EXPECT_LT(highest, 110);
}

TEST_F(AutopilotTest, FliesThroughAPointSquareOnAlongTheWayItIsGiven) {
  // A ring 500 m to the right of the aircraft's line and 2 km ahead, facing the way it flies:
  // heading straight for it would cross it at a slant; joining its line first goes through it
  // square on.
  StartAirborne(100, -2000, 40);
  Vector3 ring = position() + Vector3{500, 0, 2000};
  pilot->flyThrough(ring, {0, 0, 1}, 100);
  ASSERT_TRUE(RunUntil([&] { return position().z >= ring.z; }, 120));
  EXPECT_LT(std::abs(position().x - ring.x), 10) << "through the ring";
  EXPECT_LT(std::abs(heading()), 5) << "along its way";
  EXPECT_NEAR(height(), 100, 10);
  // Passed once it is through, not before.
  EXPECT_FALSE(pilot->arrived() && position().z < ring.z);
  ASSERT_TRUE(RunUntil([&] { return pilot->arrived(); }, 2));
}

TEST_F(AutopilotTest, LandsWithTheGearDownAndBrakesToAStopOnTheRunway) {
  StartAirborne(80, -1200, 34);
  pilot->land(kRunway);
  bool gearDownOverThreshold = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (position().z >= 0 && !gearDownOverThreshold)
          gearDownOverThreshold = gearLight->isActiveAndEnabled();
        return pilot->phase() == AutopilotPhase::Rollout;
      },
      120));
  EXPECT_TRUE(gearDownOverThreshold);
  float touchdown = position().z;
  EXPECT_GT(touchdown, 0) << "past the threshold";

  ASSERT_TRUE(RunUntil([&] { return pilot->phase() == AutopilotPhase::Stopped; }, 90));
  EXPECT_LT(position().z, kRunway.end.z) << "stopped before the far end";
  EXPECT_NEAR(position().x, 0, kRunway.width / 2);
  EXPECT_LE(aircraft.plane->ForwardSpeed(), pilot->settings.stoppedSpeed);
  EXPECT_TRUE(engine::input().button("Fire1")) << "air brakes held";
  EXPECT_EQ(brakeClicks, 1);
  EXPECT_EQ(aircraft.plane->Throttle(), 0);
  EXPECT_EQ(probe->collisions, 0) << "only the wheels touched";
}

TEST_F(AutopilotTest, ADeckAsShortAsTheCarriersIsFlownOntoAtItsNearEndWithoutAFlare) {
  // A flare floats a couple of hundred metres down the runway (see the landing above); on a
  // deck of 300 that would leave too little to stop in.
  const game::Runway deck{.threshold = {0, 0, 0}, .end = {0, 0, 300}, .width = 30};
  StartAirborne(40, -450, 34);
  pilot->land(deck);
  bool flared = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        flared = flared || pilot->phase() == AutopilotPhase::Flare;
        return pilot->phase() == AutopilotPhase::Rollout;
      },
      120));
  EXPECT_FALSE(flared);
  float touchdown = position().z;
  EXPECT_GT(touchdown, 0) << "on the deck, not short of it";
  EXPECT_LT(touchdown, 80) << "at its near end";
  EXPECT_NEAR(position().x, 0, 5);

  ASSERT_TRUE(RunUntil([&] { return pilot->phase() == AutopilotPhase::Stopped; }, 90));
  EXPECT_TRUE(engine::input().button("Fire1")) << "air brakes held";
  EXPECT_EQ(probe->collisions, 0) << "only the wheels touched";
}

TEST_F(AutopilotTest, DisengagingLetsGoOfEveryControl) {
  StartAirborne(80, -1200, 34);
  pilot->land(kRunway);
  engine::input().pressButton("Fire1");
  t.run(10, kFrame);
  pilot->disengage();
  EXPECT_EQ(pilot->phase(), AutopilotPhase::Idle);
  EXPECT_EQ(engine::input().axis("Mouse X"), 0);
  EXPECT_EQ(engine::input().axis("Mouse Y"), 0);
  EXPECT_EQ(engine::input().axis("Horizontal"), 0);
  EXPECT_EQ(engine::input().axis("Vertical"), 0);
  EXPECT_FALSE(engine::input().button("Fire1"));
  // From then on a player's hand is on the controls, not the autopilot's.
  engine::input().setAxis("Mouse X", 0.3f);
  t.run(10, kFrame);
  EXPECT_FLOAT_EQ(engine::input().axis("Mouse X"), 0.3f);
}

// The state after a stretch of flight, bit for bit.
uint64_t FlightHash() {
  Flight flight;
  flight.pilot->takeOff(kRunway, 60);
  flight.t.run(20 * 60, kFrame);
  const engine::Transform& t = flight.aircraft.root->transform();
  float values[] = {t.position().x,
                    t.position().y,
                    t.position().z,
                    t.rotation().x,
                    t.rotation().y,
                    t.rotation().z,
                    t.rotation().w,
                    flight.aircraft.plane->Throttle(),
                    flight.aircraft.plane->ForwardSpeed()};
  uint64_t hash = 1469598103934665603ull;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  }
  return hash;
}

TEST(Autopilot, TheSameCommandsFlyTheSameFlight) {
  EXPECT_EQ(FlightHash(), FlightHash());
}

}  // namespace
