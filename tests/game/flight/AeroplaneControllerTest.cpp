/*
 * Checks the flight model of an aircraft: its angles, altitude, throttle, drag, lift and torque,
 * its landing gear, and the ways a flight ends, by a blast, a drowning or a shutdown. Many tests
 * get a running aircraft from Started, set its rotation and velocity, call Move by hand and read
 * the controller's values. Where forces matter, one physics step follows, and the change of
 * velocity is divided by the step to get them back. The game manager counts the failures that are
 * reported to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestAircraft.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/flight/AeroplaneController.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::kDegToRad;
using engine::kRadToDeg;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using flight_test::AircraftOptions;
using flight_test::CountingGameManager;
using flight_test::TestAircraft;
using game::AeroplaneController;
using game::GameData;
using ::testing::HasSubstr;
using testing_support::TestEngine;

namespace {

// A tick of this length runs one physics step, which is what lets the force tests divide a change
// of velocity by it.
constexpr float kStep = 0.02f;  // the engine's default physics step

class AeroplaneControllerTest : public ::testing::Test {
 protected:
  // Made before any aircraft, because a blast or a drowning reports its failure to the manager.
  void SetUp() override {
    manager = &t.engine.createObject("GameManager").addComponent<CountingGameManager>();
  }

  /// An aircraft that has started, so that `Move` can be called at once.
  TestAircraft Started(AircraftOptions options = {}) {
    // The tick of zero length lets the aircraft start while no time passes, so it has not moved
    // when the test gets it.
    TestAircraft a(t.engine, options);
    t.engine.tick(0);
    return a;
  }

  // Each call counts as one step of throttle, 0.006 at full input, though the engine itself does
  // not run in between.
  void Repeat(AeroplaneController& plane, int steps, float throttleInput) {
    for (int i = 0; i < steps; ++i)
      plane.Move(0, 0, 0, throttleInput, false);
  }

  void ExpectNoErrors() { EXPECT_TRUE(t.logSink->texts(LogLevel::Error).empty()); }

  TestEngine t;
  CountingGameManager* manager = nullptr;
};

TEST_F(AeroplaneControllerTest, PublishesTheFlightModelCreatedLast) {
  TestAircraft first(t.engine);
  TestAircraft second(t.engine);
  EXPECT_EQ(AeroplaneController::Agent.get(), second.plane);
  t.engine.destroy(*second.root);
  t.engine.tick(0);
  // The first aircraft is still there, but it does not take the place back: once the published one
  // is gone, there is none.
  EXPECT_EQ(AeroplaneController::Agent.get(), nullptr);
}

TEST_F(AeroplaneControllerTest, MeasuresBankAndPitchInTheAircraftsFrame) {
  struct Case {
    Vector3 euler;  // degrees: positive x noses down, positive z lifts the right wing
    float rollDegrees, pitchDegrees;
  };
  const Case cases[] = {
      {{0, 0, -30}, 30, 0},
      {{0, 0, 30}, -30, 0},
      {{10, 0, 0}, 0, 10},
      {{-20, 135, 0}, 0, -20},
      // Banked, the nose-down pitch seen in the aircraft's frame is atan(tan 10° × cos 30°).
      {{10, 0, -30}, 30, 8.6822f},
  };
  for (const Case& c : cases) {
    // The angles come from the rotation alone, so no rigid body is needed.
    TestAircraft a = Started({.rigidBody = false});
    a.setRotation(Quaternion::euler(c.euler));
    a.plane->Move(0, 0, 0, 0, false);
    EXPECT_NEAR(a.plane->RollAngle() * kRadToDeg, c.rollDegrees, 1e-3) << c.euler.z;
    EXPECT_NEAR(a.plane->PitchAngle() * kRadToDeg, c.pitchDegrees, 1e-3) << c.euler.x;
  }
}

TEST_F(AeroplaneControllerTest, KeepsTheAnglesWithTheNoseStraightUpOrDown) {
  // Rotations whose forward axis is exactly vertical: nothing is left to measure a bank from.
  const Quaternion vertical[] = {{-0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f, 0.5f}};
  for (Quaternion q : vertical) {
    TestAircraft a = Started({.rigidBody = false});
    // Gives the aircraft a bank of 30° and a pitch of about 8.7° first, so that keeping the angles
    // cannot be mistaken for setting them to zero.
    a.setRotation(Quaternion::euler(10, 0, -30));
    a.plane->Move(0, 0, 0, 0, false);
    float roll = a.plane->RollAngle();
    float pitch = a.plane->PitchAngle();

    a.setRotation(q);
    Vector3 forward = a.root->transform().forward();
    // Compared exactly on purpose: the quaternions are made of halves, which floats hold without
    // rounding, so the forward axis has no sideways remainder.
    ASSERT_EQ(forward.x, 0.f);
    ASSERT_EQ(forward.z, 0.f);
    a.plane->Move(0, 0, 0, 0, false);
    EXPECT_EQ(a.plane->RollAngle(), roll);
    EXPECT_EQ(a.plane->PitchAngle(), pitch);
  }
}

TEST_F(AeroplaneControllerTest, ClampsInputsAndLeavesOnlyAnExactZeroToAutoLevel) {
  constexpr float kBank30 = 30 * kDegToRad;
  // Each axis is judged by itself: in the second case a roll input of 1e-6 is passed on as it is,
  // while the pitch input, exactly 0, is still replaced by the levelling value.
  struct Case {
    Vector3 euler;
    float rollIn, pitchIn;
    float roll, pitch;
  };
  // Banked 30° right: roll levels at -0.2 × bank; pitch adds |sin² 30° × 0.5| = 0.125 nose up.
  const Case cases[] = {
      {{0, 0, -30}, 0, 0, -kBank30 * 0.2f, -0.125f},     {{0, 0, -30}, 1e-6f, 0, 1e-6f, -0.125f},
      {{0, 0, -30}, 0, -1e-6f, -kBank30 * 0.2f, -1e-6f}, {{0, 0, -30}, 2, -3, 1, -1},
      {{10, 0, 0}, 0, 0, 0, -10 * kDegToRad * 0.2f},     {{10, 0, 0}, -0.4f, 0.7f, -0.4f, 0.7f},
  };
  for (const Case& c : cases) {
    TestAircraft a = Started({.rigidBody = false});
    a.setRotation(Quaternion::euler(c.euler));
    // Yaw 4 and throttle -9 lie out of range in every case and must come back as 1 and -1.
    a.plane->Move(c.rollIn, c.pitchIn, 4, -9, true);
    EXPECT_NEAR(a.plane->RollInput(), c.roll, 1e-6) << c.rollIn << " " << c.pitchIn;
    EXPECT_NEAR(a.plane->PitchInput(), c.pitch, 1e-6) << c.rollIn << " " << c.pitchIn;
    EXPECT_EQ(a.plane->YawInput(), 1);
    EXPECT_EQ(a.plane->ThrottleInput(), -1);
    EXPECT_TRUE(a.plane->AirBrakes());
  }
}

TEST_F(AeroplaneControllerTest, ThrottleInputIsARateAndTheThrottleStaysWithinZeroAndOne) {
  // Phases run one after another on the same aircraft. For example, 200 steps at full input would
  // add up to 1.2 and are held at 1, so one step back gives 0.994 and not 1.194.
  struct Phase {
    float input;
    int steps;
  };
  struct Case {
    std::vector<Phase> phases;
    float throttle;
  };
  // 0.3 per second at full input: 0.006 per step of 0.02 s.
  const Case cases[] = {
      {{{1, 1}}, 0.006f},
      {{{5, 1}}, 0.006f},
      {{{-1, 1}}, 0},
      {{{1, 200}}, 1},
      {{{1, 200}, {-1, 1}}, 0.994f},
      {{{1, 10}, {0, 10}}, 0.06f},
  };
  for (const Case& c : cases) {
    TestAircraft a = Started({.rigidBody = false});
    for (Phase p : c.phases)
      Repeat(*a.plane, p.steps, p.input);
    EXPECT_NEAR(a.plane->Throttle(), c.throttle, 1e-5) << c.phases.size();
    // 40 is the maximum engine power, so a throttle of 0.06 gives a power of 2.4.
    EXPECT_NEAR(a.plane->EnginePower(), c.throttle * 40, 1e-3);
  }
}

TEST_F(AeroplaneControllerTest, SpeedMultiplierDoublesEnginePowerButNotMaxEnginePower) {
  TestAircraft a = Started({.rigidBody = false});
  a.plane->m_MaxEnginePower_Multiplier = 2;
  // More than the 167 steps that full throttle takes, so the power below is the largest there is:
  // 1 × 40 × 2 = 80.
  Repeat(*a.plane, 200, 1);
  EXPECT_FLOAT_EQ(a.plane->EnginePower(), 80);
  EXPECT_FLOAT_EQ(a.plane->MaxEnginePower(), 40);
}

TEST_F(AeroplaneControllerTest, AnImmobilizedAircraftWindsItsThrottleDownWhateverTheInput) {
  TestAircraft a = Started({.rigidBody = false});
  Repeat(*a.plane, 100, 1);
  ASSERT_NEAR(a.plane->Throttle(), 0.6f, 1e-5);
  a.plane->Immobilize();
  Repeat(*a.plane, 10, 1);
  // Full input is replaced by -0.5, which takes 0.003 a step: ten steps bring 0.6 down to 0.57.
  EXPECT_EQ(a.plane->ThrottleInput(), -0.5f);
  EXPECT_NEAR(a.plane->Throttle(), 0.57f, 1e-5);
  // Gives the throttle back to the input, so ten full steps add 0.06 to the 0.57.
  a.plane->Reset();
  Repeat(*a.plane, 10, 1);
  EXPECT_NEAR(a.plane->Throttle(), 0.63f, 1e-5);
}

TEST_F(AeroplaneControllerTest, ForwardSpeedIsAlongTheNoseAndSwitchesTheHighSpeedEffect) {
  // The cases put the switch just above 50: at 50 the effect stays off and at 50.01 it comes on.
  // The last case starts with the effect on, to see that dropping to 30 switches it off again.
  struct Case {
    Vector3 euler;
    Vector3 velocity;
    bool effectWasOn;
    float forwardSpeed;
    bool effectOn;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 35}, false, 35, false},
      {{0, 0, 0}, {0, 0, -20}, false, 0, false},  // flying backwards
      {{0, 0, 0}, {20, 0, 0}, false, 0, false},   // sideways
      {{0, 90, 0}, {60, 0, 0}, false, 60, true},  // heading along +x
      {{0, 0, 0}, {0, 0, 50}, false, 50, false},
      {{0, 0, 0}, {0, 0, 50.01f}, false, 50.01f, true},
      {{0, 0, 0}, {0, 0, 30}, true, 30, false},
  };
  for (const Case& c : cases) {
    TestAircraft a = Started();
    a.hiSpeedEffect->setActive(c.effectWasOn);
    a.setRotation(Quaternion::euler(c.euler));
    a.body->setVelocity(c.velocity);
    a.plane->Move(0, 0, 0, 0, false);
    EXPECT_NEAR(a.plane->ForwardSpeed(), c.forwardSpeed, 1e-4) << c.velocity.z;
    EXPECT_EQ(a.hiSpeedEffect->activeSelf(), c.effectOn) << c.velocity.z;
  }
}

TEST_F(AeroplaneControllerTest, DragGrowsWithSpeedAndAirBrakesAndSpinIsDampedWithForwardSpeed) {
  // Air brakes multiply the whole sum by three: (0.1 + 0.1) × 3 = 0.6 at speed and 0.1 × 3 = 0.3
  // at rest. Drag counts speed in any direction but spin damping only speed along the nose, so
  // flying backwards at 100 gives 0.2 and 0.
  struct Case {
    Vector3 velocity;
    bool airBrakes;
    float drag, angularDrag;
  };
  // The scene's drag 0.1 plus 0.001 per unit of speed; the scene's angular drag 0.05 times the
  // forward speed.
  const Case cases[] = {
      {{0, 0, 100}, false, 0.2f, 5},
      {{0, 0, 100}, true, 0.6f, 5},
      {{0, 0, -100}, false, 0.2f, 0},
      {{0, 0, 0}, true, 0.3f, 0},
  };
  for (const Case& c : cases) {
    // Built without Started, because the drag values have to be on the body before the first tick,
    // when the controller takes them as its originals.
    TestAircraft a(t.engine);
    a.body->setDrag(0.1f);
    a.body->setAngularDrag(0.05f);
    t.engine.tick(0);
    a.body->setVelocity(c.velocity);
    a.plane->Move(0, 0, 0, 0, c.airBrakes);
    EXPECT_NEAR(a.body->drag(), c.drag, 1e-6) << c.velocity.z << " " << c.airBrakes;
    EXPECT_NEAR(a.body->angularDrag(), c.angularDrag, 1e-5) << c.velocity.z;
    // Move writes its result into the body's drag, so it must keep working from this stored value;
    // otherwise the drag would grow with every call.
    EXPECT_FLOAT_EQ(a.plane->m_OriginalDrag, 0.1f);
  }
}

TEST_F(AeroplaneControllerTest, LiftFallsToZeroAtTheZeroLiftSpeed) {
  // At 100 with a zero-lift speed of 300 this is 20 × 200 / 300 = 13.3333. At 400 the last factor
  // would be negative, and the lift is held at 0 and does not push down.
  struct Case {
    float speed, zeroLiftSpeed;
    float lift;  // speed² × 0.002 × (zero-lift speed - speed) / zero-lift speed
  };
  const Case cases[] = {
      {100, 300, 13.3333f},
      {200, 300, 26.6667f},
      {300, 300, 0},
      {400, 300, 0},
      // A zero-lift speed of 0 means no lift at all, at rest too (not 0 / 0).
      {100, 0, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    TestAircraft a = Started();
    // Without the growth of drag, the speed along the nose stays as set and only the lift changes
    // the velocity.
    a.plane->m_DragIncreaseFactor = 0;
    a.plane->m_ZeroLiftSpeed = c.zeroLiftSpeed;
    a.body->setVelocity({0, 0, c.speed});
    a.plane->Move(0, 0, 0, 0, false);
    // At rest the velocity has no direction to compare with the nose, so the factor is left out of
    // the check there.
    if (c.speed > 0) {
      EXPECT_FLOAT_EQ(a.plane->m_AeroFactor, 1);
    }
    // Move only hands the lift to the body; this step turns it into upward speed, and dividing by
    // the step gives the lift back.
    t.engine.tick(kStep);
    Vector3 v = a.body->velocity();
    EXPECT_NEAR(v.y / kStep, c.lift, 1e-2) << c.speed << " " << c.zeroLiftSpeed;
    EXPECT_NEAR(v.z, c.speed, 1e-3);
  }
}

TEST_F(AeroplaneControllerTest, OneStepWithTheVelocityOffTheNose) {
  TestAircraft a = Started();
  a.plane->m_DragIncreaseFactor = 0;
  // A speed of 50 of which 40 is along the nose, so the two directions have a cosine of 40 / 50.
  a.body->setVelocity({0, 30, 40});
  a.plane->Move(0.5f, 0.25f, 1, 0, false);

  // Forward speed 40; aero factor (40/50)² = 0.64; the velocity turns towards the nose with
  // t = 40 × 0.64 × 0.02 × 0.02 = 0.01024.
  EXPECT_FLOAT_EQ(a.plane->ForwardSpeed(), 40);
  EXPECT_NEAR(a.plane->m_AeroFactor, 0.64f, 1e-6);
  // Read before the tick, since Move changes the velocity at once while lift and torque wait for
  // the physics step. The target is (0, 0, 40), so only y moves: 30 × (1 - 0.01024) = 29.6928.
  Vector3 aligned = a.body->velocity();
  EXPECT_NEAR(aligned.x, 0, 1e-5);
  EXPECT_NEAR(aligned.y, 29.6928f, 1e-4);
  EXPECT_NEAR(aligned.z, 40, 1e-4);
  // The nose turns 0.0004 of the way towards the velocity, 36.587° above it: 0.014635° up.
  Vector3 forward = a.root->transform().forward();
  EXPECT_NEAR(std::asin(forward.y) * kRadToDeg, 0.014635f, 2e-5);
  EXPECT_NEAR(forward.x, 0, 1e-6);

  // Spin gained × inertia / step gives the torque back, so the inertia is read before the step is
  // taken.
  Vector3 spinInertia = a.body->inertiaTensor();
  t.engine.tick(kStep);

  // Lift along (0, 40, -29.6928) normalised, of 40² × 0.002 × 260/300 × 0.64 = 1.774933.
  Vector3 v = a.body->velocity();
  // The lift stands at right angles to the velocity and not to the nose, so it also pulls
  // backwards: its share upwards is 40 / 49.816 and its share along z is -29.6928 / 49.816.
  EXPECT_NEAR((v.y - aligned.y) / kStep, 1.425183f, 1e-3);
  EXPECT_NEAR((v.z - aligned.z) / kStep, -1.057942f, 1e-3);
  // Torque (0.25 right + 0.2 up - 0.5 forward) × 40 × 0.64, from rest.
  Vector3 w = a.body->angularVelocity();
  // The common factor is 40 × 0.64 = 25.6, which gives 6.4, 5.12 and -12.8. Roll enters with a
  // minus, because a positive roll input lowers the right wing.
  EXPECT_NEAR(w.x * spinInertia.x / kStep, 6.4f, 1e-2);
  EXPECT_NEAR(w.y * spinInertia.y / kStep, 5.12f, 1e-2);
  EXPECT_NEAR(w.z * spinInertia.z / kStep, -12.8f, 1e-2);
}

TEST_F(AeroplaneControllerTest, BankingAloneTurnsTheNoseTowardsTheLowWing) {
  TestAircraft a = Started();
  a.plane->m_DragIncreaseFactor = 0;
  a.setRotation(Quaternion::euler(0, 0, -30));
  a.body->setVelocity({0, 0, 100});
  // Roll and pitch held exactly where they are; yaw comes from the bank only: sin 30° × 0.5.
  a.plane->Move(1e-9f, 1e-9f, 0, 0, false);
  Vector3 spinInertia = a.body->inertiaTensor();
  // Read before the step, because the torque acts about the up axis the aircraft has now and the
  // step will turn it.
  Vector3 up = a.root->transform().up();
  t.engine.tick(kStep);
  Vector3 w = a.body->angularVelocity();
  // The sine of the bank, the strength of the banked turn and the forward speed; the aero factor
  // is 1 because the velocity lies along the nose. That makes a torque of 25 about the up axis.
  Vector3 expected = up * (0.5f * 0.5f * 100);
  EXPECT_NEAR(w.x * spinInertia.x / kStep, expected.x, 1e-2);
  EXPECT_NEAR(w.y * spinInertia.y / kStep, expected.y, 1e-2);
  EXPECT_NEAR(w.z * spinInertia.z / kStep, expected.z, 1e-2);
}

TEST_F(AeroplaneControllerTest, AtRestThereIsNoLiftNorTorqueAndTheAeroFactorIsKept) {
  TestAircraft a = Started();
  // The velocity is 45° off the nose, so the aero factor is the square of that cosine, 0.5. This
  // gives the second half of the test a value other than 0 or 1 to find unchanged.
  a.body->setVelocity({0, 10, 10});
  a.plane->Move(0, 0, 0, 0, false);
  ASSERT_NEAR(a.plane->m_AeroFactor, 0.5f, 1e-6);
  t.engine.tick(kStep);

  a.body->setVelocity({});
  a.body->setAngularVelocity({});
  Quaternion before = a.body->rotation();
  // Full roll, pitch and yaw input: with no forward speed the controls have nothing to act with.
  a.plane->Move(1, 1, 1, 0, false);
  EXPECT_NEAR(a.plane->m_AeroFactor, 0.5f, 1e-6);
  EXPECT_EQ(a.body->rotation(), before);
  t.engine.tick(kStep);
  EXPECT_EQ(a.body->velocity(), Vector3{});
  EXPECT_EQ(a.body->angularVelocity(), Vector3{});
}

TEST_F(AeroplaneControllerTest, AltitudeIsHeightAboveGroundOrTheWorldHeight) {
  struct Case {
    bool ground;
    float groundY, aircraftY;
    float altitude;
  };
  const Case cases[] = {
      {true, 0, 25, 25},     {true, 100, 130, 30},
      {true, 100, 105, 105},  // within 10 units of the ground: the world height
      {true, 0, 8, 8},       {false, 0, 42, 42},
  };
  for (const Case& c : cases) {
    // Each case has an engine of its own, so the ground of one case cannot lie under the aircraft
    // of the next.
    TestEngine local;
    if (c.ground) flight_test::MakeGround(local.engine, c.groundY);
    TestAircraft a(local.engine, {.position = {0, c.aircraftY, 0}});
    local.engine.tick(0);
    // The altitude is first measured by Move; starting the aircraft does not set it.
    EXPECT_EQ(a.plane->Altitude(), 0);
    a.plane->Move(0, 0, 0, 0, false);
    EXPECT_NEAR(a.plane->Altitude(), c.altitude, 1e-3) << c.groundY << " " << c.aircraftY;
  }
}

TEST_F(AeroplaneControllerTest, WithoutARigidBodyOnlyAnglesThrottleAndAltitudeUpdate) {
  TestAircraft a = Started({.rigidBody = false, .position = {0, 70, 0}});
  a.setRotation(Quaternion::euler(0, 0, -20));
  Repeat(*a.plane, 5, 1);
  EXPECT_NEAR(a.plane->RollAngle() * kRadToDeg, 20, 1e-3);
  EXPECT_NEAR(a.plane->Throttle(), 0.03f, 1e-6);
  EXPECT_FLOAT_EQ(a.plane->Altitude(), 70);
  // The forward speed is taken from the body's velocity, so without a body it stays at 0, and that
  // is not logged as an error.
  EXPECT_EQ(a.plane->ForwardSpeed(), 0);
  ExpectNoErrors();
}

TEST_F(AeroplaneControllerTest, StartDrivesTheWheelsOnActiveChildren) {
  // Built without Started, because the wheels must be in place when the first tick starts the
  // aircraft.
  TestAircraft a(t.engine);
  auto& gearLeg = a.root->createChild("Gear");
  auto& front = gearLeg.createChild("Front").addComponent<engine::WheelCollider>();
  auto& rear = gearLeg.addComponent<engine::WheelCollider>();
  auto& stowed = a.root->createChild("Stowed");
  auto& hidden = stowed.addComponent<engine::WheelCollider>();
  stowed.setActive(false);
  auto& onRoot = a.root->addComponent<engine::WheelCollider>();
  t.engine.tick(0);
  EXPECT_FLOAT_EQ(front.motorTorque(), 0.18f);
  EXPECT_FLOAT_EQ(rear.motorTorque(), 0.18f);
  // Depth does not matter, as the wheels one and two levels down are both driven; a wheel on a
  // switched-off child or on the root itself is left alone.
  EXPECT_EQ(hidden.motorTorque(), 0);
  EXPECT_EQ(onRoot.motorTorque(), 0);
}

TEST_F(AeroplaneControllerTest, LandingGearPlaysOpenAndCloseWhenThereIsAGearModel) {
  TestAircraft a = Started();
  a.plane->OpenLandingGear();
  a.plane->CloseLandingGear();
  EXPECT_EQ(a.gearAnimation->triggerHistory(), (std::vector<std::string>{"Open", "Close"}));

  // An aircraft without a gear model lets both calls pass: the animation gets no further trigger
  // and nothing is logged.
  a.plane->LandingGearObj = nullptr;
  a.plane->OpenLandingGear();
  a.plane->CloseLandingGear();
  EXPECT_EQ(a.gearAnimation->triggerHistory().size(), 2u);
  ExpectNoErrors();
}

TEST_F(AeroplaneControllerTest, BlastReportsEveryTimeButPlaysItsSoundOnce) {
  TestAircraft a = Started();
  // Switched on first, so that finding the cargo off afterwards is the work of the blast.
  for (auto* cargo : a.cargo)
    cargo->setActive(true);
  a.plane->BlastAircraft();
  a.plane->BlastAircraft();

  EXPECT_EQ(manager->failures, 2);
  EXPECT_EQ(t.engine.device().vibrations(), 2);
  EXPECT_EQ(a.blastSound->playCount(), 1);
  EXPECT_TRUE(a.blastSound->isPlaying());
  EXPECT_FALSE(a.colliderObject->activeSelf());
  EXPECT_FALSE(a.aircraftBody->activeSelf());
  EXPECT_TRUE(a.fracturedBody->activeSelf());
  EXPECT_TRUE(a.blastEffect->activeSelf());
  for (auto* cargo : a.cargo)
    EXPECT_FALSE(cargo->activeSelf()) << cargo->name();
  // Together these two make the wreck: the throttle no longer follows the input, and whatever is
  // left of it gives no power.
  EXPECT_TRUE(a.plane->m_Immobilized);
  EXPECT_EQ(a.plane->m_MaxEnginePower, 0);

  // Once the sound has played out, a further report still does not start it again.
  t.runFor(3);
  // The sound must have ended here; the count after the third blast then shows that an idle sound
  // is not started again either.
  ASSERT_FALSE(a.blastSound->isPlaying());
  a.plane->BlastAircraft();
  EXPECT_EQ(a.blastSound->playCount(), 1);
  EXPECT_EQ(manager->failures, 3);
  ExpectNoErrors();
}

TEST_F(AeroplaneControllerTest, AWreckHasNoEngineAndItsThrottleWindsDown) {
  TestAircraft a = Started({.rigidBody = false});
  Repeat(*a.plane, 100, 1);
  a.plane->BlastAircraft();
  Repeat(*a.plane, 10, 1);
  // A blast immobilizes the aircraft as well, so full input still takes 0.003 a step: 0.6 - 10 ×
  // 0.003 = 0.57.
  EXPECT_NEAR(a.plane->Throttle(), 0.57f, 1e-5);
  EXPECT_EQ(a.plane->EnginePower(), 0);
}

TEST_F(AeroplaneControllerTest, CrashesVibrateOnlyWhenVibrationIsExactlyYes) {
  struct Case {
    const char* setting;
    int vibrations;
  };
  for (Case c : {Case{"YES", 2}, {"NO", 0}, {"yes", 0}}) {
    // Each case has an engine of its own and so counts from zero. "YES" gives one vibration for
    // the blast and one for the drowning; the same word in small letters gives none.
    TestEngine local;
    local.engine.createObject("GameManager").addComponent<CountingGameManager>();
    GameData::SetDefaultVibration(c.setting);
    TestAircraft a(local.engine);
    local.engine.tick(0);
    a.plane->BlastAircraft();
    a.plane->DrownAircraft();
    EXPECT_EQ(local.engine.device().vibrations(), c.vibrations) << c.setting;
  }
}

TEST_F(AeroplaneControllerTest, TheWreckFreezesAfterATenthOfARealSecond) {
  TestAircraft a = Started({.gravity = true});
  a.plane->BlastAircraft();
  // Looks on both sides of the delay of 0.1 seconds: at 0.05 the body still moves freely, and at
  // 0.15 it is frozen.
  t.runFor(0.05);
  EXPECT_FALSE(a.body->isKinematic());
  t.runFor(0.1);
  EXPECT_TRUE(a.body->isKinematic());
  // Gravity is on, so a body that was not frozen would fall during the next half second and the
  // positions would differ.
  Vector3 frozen = a.body->position();
  t.runFor(0.5);
  EXPECT_EQ(a.body->position(), frozen);
}

TEST_F(AeroplaneControllerTest, DrowningSinksTheAircraftToMinusFiveInOneSecond) {
  TestAircraft a = Started({.gravity = true, .position = {3, 20, 7}});
  for (auto* cargo : a.cargo)
    cargo->setActive(true);
  a.plane->DrownAircraft();

  EXPECT_EQ(manager->failures, 1);
  EXPECT_TRUE(a.plane->m_Immobilized);
  EXPECT_EQ(a.plane->m_MaxEnginePower, 0);
  EXPECT_FALSE(a.colliderObject->activeSelf());
  for (auto* cargo : a.cargo)
    EXPECT_FALSE(cargo->activeSelf()) << cargo->name();
  EXPECT_TRUE(a.waterSplash->activeSelf());
  EXPECT_TRUE(a.splashSound->isPlaying());
  EXPECT_TRUE(a.bodyAnimation->enabled());
  EXPECT_EQ(a.bodyAnimation->lastTrigger(), "Drown");
  // Sinking is not blowing up.
  EXPECT_EQ(a.blastSound->playCount(), 0);
  EXPECT_TRUE(a.aircraftBody->activeSelf());
  EXPECT_FALSE(a.fracturedBody->activeSelf());
  EXPECT_FALSE(a.blastEffect->activeSelf());

  t.runFor(0.5);
  // Half-way through, the aircraft must still be above the final depth, which shows that it sinks
  // over time and does not jump there.
  EXPECT_GT(a.root->transform().position().y, -5);
  // Brings the total to 1.05 seconds, just past the one second that the sinking takes.
  t.runFor(0.55);
  EXPECT_TRUE(a.body->isKinematic());
  EXPECT_NEAR(a.root->transform().position().y, -5, 1e-4);
  // One more second shows that the aircraft stays at -5 and sinks no deeper, even with gravity on.
  t.runFor(1);
  EXPECT_NEAR(a.root->transform().position().y, -5, 1e-4);
  ExpectNoErrors();
}

TEST_F(AeroplaneControllerTest, DrowningFreezesOnRealTimeEvenWhenTheGameIsPaused) {
  TestAircraft a = Started({.gravity = true});
  // Game time stands still from here on, so a delay counted in game time would never end and the
  // body would never freeze.
  t.engine.time().setTimeScale(0);
  a.plane->DrownAircraft();
  t.runFor(0.05);
  EXPECT_FALSE(a.body->isKinematic());
  t.runFor(0.1);
  EXPECT_TRUE(a.body->isKinematic());
}

TEST_F(AeroplaneControllerTest, ShutDownMutesTheSoundsAndFreezesWithoutImmobilizing) {
  TestAircraft a(t.engine);
  // Added before the first tick, so that the sounds and the controller start in the same frame.
  auto& audio = a.root->addComponent<game::AeroplaneAudio>();
  t.engine.tick(0);
  Repeat(*a.plane, 50, 1);
  a.plane->ShutDown();
  // The mute shows at once in the limits held by the audio component, before another frame has
  // run.
  EXPECT_EQ(audio.m_EngineMaxThrottlePitch, 0);
  EXPECT_EQ(audio.m_WindMaxSpeedVolume, 0);
  t.runFor(0.15);
  EXPECT_TRUE(a.body->isKinematic());
  // Unlike a blast or a drowning, a shutdown leaves the controls and the engine's maximum power as
  // they were and reports no failure.
  EXPECT_FALSE(a.plane->m_Immobilized);
  EXPECT_FLOAT_EQ(a.plane->MaxEnginePower(), 40);
  EXPECT_EQ(manager->failures, 0);
}

TEST_F(AeroplaneControllerTest, AMissingScenePartIsAContentErrorThatNamesIt) {
  TestAircraft a = Started();
  a.plane->ColliderObject = nullptr;
  // The matcher checks the type of the exception and its text, so the error has to name the part
  // that is not there.
  EXPECT_THAT([&] { a.plane->BlastAircraft(); },
              ::testing::ThrowsMessage<engine::ContentError>(HasSubstr("ColliderObject")));
  // The tick completes the removal, so no manager is published when the drowning looks for one.
  // ColliderObject is still null at this point, so the manager has to be looked for before the
  // collider is touched.
  manager->object().setActive(false);
  t.engine.destroy(manager->object());
  t.engine.tick(0);
  EXPECT_THAT([&] { a.plane->DrownAircraft(); },
              ::testing::ThrowsMessage<engine::ContentError>(HasSubstr("GameManager.Agent")));
}

TEST_F(AeroplaneControllerTest, MoveAllocatesNothing) {
  flight_test::MakeGround(t.engine, 0);
  TestAircraft a = Started({.gravity = true, .position = {0, 80, 0}});
  a.body->setVelocity({0, 0, 60});
  // Fifty real steps come first, so that the counted calls meet an aircraft in full flight and not
  // one that has just started.
  for (int i = 0; i < 50; ++i) {
    a.plane->Move(0.3f, -0.2f, 0.1f, 1, i % 2 == 0);
    t.engine.tick(kStep);
  }
  testing_support::HeapCounter count;
  // The engine does not run in this loop, so only Move itself is counted; switching the air brakes
  // on and off takes it through both ways of working out the drag.
  for (int i = 0; i < 200; ++i)
    a.plane->Move(0.3f, -0.2f, 0.1f, 1, i % 2 == 0);
  EXPECT_EQ(count.count(), 0);
}

}  // namespace
