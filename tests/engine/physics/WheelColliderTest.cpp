#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/WheelCollider.h"

using engine::Vector3;
using physics_test::ContactProbe;
using physics_test::kStep;
using physics_test::PhysicsScene;

namespace {

/// A thin runway on flat ground, and an aircraft standing on it.
struct Airfield : PhysicsScene {
  explicit Airfield(float mass = 1, bool defaultSuspension = false) {
    auto& ground = engine.createObject("Ground");
    ground.setTag("Ground");
    ground.addComponent<engine::PlaneCollider>();
    box("Runway", {0, 0.05f, 200}, {30, 0.1f, 500}, "Runway");
    plane = aircraft({0, 1.2f, 0}, mass);
    if (defaultSuspension)
      for (auto* w : plane.wheels) {
        w->setSpring(engine::WheelCollider().spring());
        w->setDamper(engine::WheelCollider().damper());
      }
    probe = &plane.object->addComponent<ContactProbe>();
  }
  /// Runs `seconds` of steps, adding `force` (world) to the aircraft each step.
  void run(float seconds, Vector3 force = {}) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
      plane.body->addForce(force);
      step();
    }
  }
  bool allGrounded() const {
    for (auto* w : plane.wheels)
      if (!w->isGrounded()) return false;
    return true;
  }
  Aircraft plane;
  ContactProbe* probe = nullptr;
};

TEST(WheelCollider, AircraftSettlesOnItsWheelsAndStaysThere) {
  // Light and heavy aircraft, with suspension tuned to them and with the default springs.
  for (float mass : {1.f, 10.f}) {
    for (bool defaults : {false, true}) {
      Airfield s(mass, defaults);
      s.run(3);
      SCOPED_TRACE(testing::Message() << "mass " << mass << (defaults ? ", default springs" : ""));
      EXPECT_TRUE(s.allGrounded());
      float height = s.plane.body->position().y;
      EXPECT_GT(height, 1.0f);  // the fuselage stays clear of the runway
      float load = 0;
      for (auto* w : s.plane.wheels)
        load += w->suspensionForce();
      EXPECT_NEAR(load, mass * 9.81f, 0.02f * mass * 9.81f);
      Vector3 settled = s.plane.body->position();
      s.run(5);
      EXPECT_LT((s.plane.body->position() - settled).magnitude(), 1e-3f);
      EXPECT_LT(s.plane.body->velocity().magnitude(), 1e-3f);
      EXPECT_TRUE(s.probe->heard.empty()) << s.probe->heard.front();
      EXPECT_EQ(s.plane.wheels[0]->groundObject()->name(), "Runway");
    }
  }
}

TEST(WheelCollider, ThrustRollsTheAircraftAlongItsLine) {
  for (float mass : {1.f, 10.f}) {
    Airfield s(mass);
    s.run(1);
    // Thrust along the nose with a steady crosswind push well under the wheels' side grip.
    s.run(4, {0.5f * mass, 0, 2 * mass});
    // Rolling resistance takes 1 % of the weight.
    Vector3 v = s.plane.body->velocity();
    EXPECT_NEAR(v.z, (2 - 0.01f * 9.81f) * 4, 0.05f) << mass;
    EXPECT_LT(std::abs(v.x), 0.01f) << mass;
    EXPECT_LT(std::abs(s.plane.body->position().x), 0.05f) << mass;
    EXPECT_TRUE(s.allGrounded());
    EXPECT_TRUE(s.probe->heard.empty());
  }
}

TEST(WheelCollider, MotorTorqueDrivesAndBrakesStopAndHold) {
  Airfield s;
  s.run(1);
  // The main wheels drive: 0.4 N each at radius 0.25 moves 1 kg at 0.8 m/s², less 1 % of g.
  for (auto* w : {s.plane.wheels[1], s.plane.wheels[2]})
    w->setMotorTorque(0.1f);
  s.run(2);
  EXPECT_NEAR(s.plane.body->velocity().z, (0.8f - 0.0981f) * 2, 0.03f);
  for (auto* w : s.plane.wheels)
    w->setMotorTorque(0);
  s.plane.body->setVelocity({0, 0, 15});
  for (auto* w : s.plane.wheels)
    w->setBrakeTorque(1.5f);
  float start = s.plane.body->position().z;
  s.run(4);
  EXPECT_LT(s.plane.body->velocity().magnitude(), 0.01f);
  // Braking force 6 N per wheel on 1 kg, limited by grip of about 3.3 N per wheel: ~9.8 m/s².
  float distance = s.plane.body->position().z - start;
  EXPECT_GT(distance, 15 * 15 / (2 * 9.81f) * 0.9f);
  EXPECT_LT(distance, 15 * 15 / (2 * 9.81f) * 1.5f);
  // Held against a push smaller than the brakes.
  s.run(2, {0, 0, 2});
  EXPECT_LT(s.plane.body->velocity().magnitude(), 0.02f);
  EXPECT_TRUE(s.allGrounded());
}

TEST(WheelCollider, LiftsOffCleanlyWhenLiftExceedsWeight) {
  Airfield s;
  s.run(1);
  s.run(2, {0, 0, 5});
  s.run(2, {0, 1.5f * 9.81f, 5});
  EXPECT_GT(s.plane.body->position().y, 3);
  EXPECT_GT(s.plane.body->velocity().y, 5);
  for (auto* w : s.plane.wheels) {
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->suspensionForce(), 0);
  }
  // Level: the wheels let go together without kicking the nose.
  EXPECT_LT(engine::angle(s.plane.body->rotation(), engine::Quaternion::identity()), 2.f);
  EXPECT_TRUE(s.probe->heard.empty());
}

TEST(WheelCollider, SwitchedOffWheelsLetTheAircraftDropOnItsBelly) {
  Airfield s;
  s.run(1);
  for (auto* w : s.plane.wheels)
    w->object().setActive(false);
  s.run(1);
  for (auto* w : s.plane.wheels)
    EXPECT_FALSE(w->isGrounded());
  ASSERT_FALSE(s.probe->heard.empty());
  EXPECT_EQ(s.probe->heard.front(), "begin Runway");
  EXPECT_NEAR(s.plane.body->position().y, 0.1f + 0.3f, 0.05f);
}

TEST(WheelCollider, KnowsItsBody) {
  Airfield s;
  EXPECT_EQ(s.plane.wheels[0]->attachedBody(), s.plane.body);
  s.plane.body->setKinematic(true);
  s.run(0.5f);
  // A kinematic aircraft is held by its transform, not by its wheels.
  EXPECT_FALSE(s.plane.wheels[0]->isGrounded());
  EXPECT_EQ(s.plane.body->position().y, 1.2f);
}

TEST(WheelCollider, EachWheelFindsWhatLiesUnderItsOwnMount) {
  // Two aircraft held in the air: the first's nose over a step, its left main over a cart (a
  // body) and its right main over nothing; the second's wheels all over one pad, far away.
  PhysicsScene s;
  s.box("Step", {0, 0.2f, 1.5f}, {0.6f, 0.4f, 0.6f});
  s.boxBody("Cart", {-1, 0.25f, -0.5f}, {0.6f, 0.5f, 0.6f}).setKinematic(true);
  s.box("Pad", {300, 0.2f, 0}, {8, 0.4f, 8});
  auto first = s.aircraft({0, 1.2f, 0});
  auto second = s.aircraft({300, 1.2f, 0});
  for (auto* plane : {&first, &second})
    plane->body->setUseGravity(false);
  s.step();
  struct Case {
    engine::WheelCollider* wheel;
    const char* ground;  // "" for none
  };
  const Case cases[] = {{first.wheels[0], "Step"}, {first.wheels[1], "Cart"},
                        {first.wheels[2], ""},     {second.wheels[0], "Pad"},
                        {second.wheels[1], "Pad"}, {second.wheels[2], "Pad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wheel->object().transform().position().x);
    engine::SceneObject* ground = c.wheel->groundObject();
    EXPECT_EQ(ground ? ground->name() : "", c.ground);
    EXPECT_EQ(c.wheel->isGrounded(), *c.ground != 0);
  }
}

TEST(WheelCollider, AWheelMovedBelowItsBodyLooksDownFromWhereItIsNow) {
  // A body held in the air with a wheel on a gear object between them, over three pads.
  PhysicsScene s;
  for (float x : {-4.f, 0.f, 4.f})
    s.box(x < 0 ? "West" : (x > 0 ? "East" : "Middle"), {x, 0.2f, 0}, {2, 0.4f, 2});
  auto& root = s.engine.createObject("Cart");
  root.transform().setPosition({0, 1, 0});
  auto& gear = root.createChild("Gear");
  auto& wheel = gear.createChild("Wheel").addComponent<engine::WheelCollider>();
  wheel.setRadius(0.25f);
  wheel.setSuspensionDistance(0.5f);
  auto& body = root.addComponent<engine::RigidBody>();
  body.setUseGravity(false);
  root.createChild("Hull").addComponent<engine::BoxCollider>().setSize({0.5f, 0.2f, 0.5f});
  struct Case {
    const char* move;
    std::function<void()> apply;
    const char* ground;
  };
  const Case cases[] = {
      {"as built", [] {}, "Middle"},
      {"gear moved",
       [&] {
         gear.transform().setLocalPosition({4, 0, 0});
       },
       "East"},
      {"centre moved",
       [&] {
         wheel.setCenter({-8, 0, 0});
       },
       "West"},
      {"wheel moved",
       [&] {
         wheel.transform().setLocalPosition({4, 0, 0});
       },
       "Middle"},
      {"body moved",
       [&] {
         body.setPosition({4, 1, 0});
       },
       "East"},
  };
  for (const Case& c : cases) {
    c.apply();
    s.step();
    engine::SceneObject* ground = wheel.groundObject();
    EXPECT_EQ(ground ? ground->name() : "", c.ground) << c.move;
  }
}

}  // namespace
