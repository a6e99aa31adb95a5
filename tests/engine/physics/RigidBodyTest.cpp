#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "PhysicsTestScene.h"
#include "engine/physics/RigidBody.h"

using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;
using physics_test::kStep;
using physics_test::PhysicsScene;

namespace {

/// Pushes its body with a force during one chosen fixed step, as game code does.
struct PushOnce : engine::Component {
  engine::RigidBody* body = nullptr;
  Vector3 force, torque;
  int when = 0, steps = 0;
  void onFixedStep() override {
    if (steps++ == when) {
      body->addForce(force);
      body->addTorque(torque);
    }
  }
};

TEST(RigidBody, DragLawHoldsExactlyStepByStep) {
  // v ← (v + a·dt) / (1 + drag·dt), with and without a force, for both linear and angular drag.
  for (float force : {0.f, 3.f}) {
    PhysicsScene s;
    RigidBody& body = s.boxBody("Body", {0, 10, 0}, Vector3::one(), 2);
    body.setUseGravity(false);
    body.setDrag(0.5f);
    body.setAngularDrag(2);
    body.setVelocity({10, 0, 0});
    body.setAngularVelocity({0, 1, 0});
    float v = 10, w = 1;
    for (int i = 0; i < 5; ++i) {
      body.addForce({force, 0, 0});
      s.step();
      v = (v + force / 2 * kStep) / (1 + 0.5f * kStep);
      w = w / (1 + 2 * kStep);
      EXPECT_NEAR(body.velocity().x, v, 1e-5f) << "force " << force << ", step " << i;
      EXPECT_NEAR(body.angularVelocity().y, w, 1e-5f) << "force " << force << ", step " << i;
    }
  }
}

TEST(RigidBody, ForceAndTorqueActForOneStepOnly) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 10, 0}, Vector3::one(), 2);
  body.setUseGravity(false);
  body.setAngularDrag(0);
  auto& push = body.object().addComponent<PushOnce>();
  push.body = &body;
  push.force = {4, 0, 0};
  push.torque = {0, 0, 1};
  push.when = 1;
  s.step();
  EXPECT_EQ(body.velocity().x, 0);
  s.step();
  float dv = 4.f / 2 * kStep;
  EXPECT_NEAR(body.velocity().x, dv, 1e-6f);
  float dw = body.angularVelocity().z;
  EXPECT_GT(dw, 0);
  // Δω = τ / I · dt, with the unit box's inertia m/6.
  EXPECT_NEAR(dw, 1.f / (2.f / 6) * kStep, 1e-4f);
  s.step(3);
  EXPECT_NEAR(body.velocity().x, dv, 1e-6f);
  EXPECT_NEAR(body.angularVelocity().z, dw, 1e-6f);
}

TEST(RigidBody, FallsAsGravityAndTheStepSay) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 100, 0});
  for (int n = 1; n <= 50; ++n) {
    s.step();
    ASSERT_NEAR(body.velocity().y, -9.81f * kStep * static_cast<float>(n), 1e-4f) << n;
  }
  // Each step moves by the step's new velocity.
  EXPECT_NEAR(body.position().y, 100 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(body.transform().position().y, body.position().y, 1e-6f);

  body.setUseGravity(false);
  float v = body.velocity().y;
  s.step(5);
  EXPECT_NEAR(body.velocity().y, v, 1e-5f);
}

TEST(RigidBody, SwitchesToKinematicAndBackWhileRunning) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 50, 0});
  s.step(10);
  ASSERT_LT(body.velocity().y, -1);

  body.setKinematic(true);
  Vector3 held = body.position();
  body.addForce({0, 1000, 0});
  s.step(10);
  EXPECT_EQ(body.position(), held);
  EXPECT_EQ(body.velocity(), Vector3::zero());

  // A kinematic body goes where its transform goes, as a tween would move it; rays see it there.
  body.transform().setPosition({5, 20, 0});
  s.step();
  EXPECT_NEAR(body.position().x, 5, 1e-5f);
  EXPECT_NEAR(body.position().y, 20, 1e-5f);
  auto hit = s.world().raycast({5, 30, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, &body);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);

  body.setKinematic(false);
  EXPECT_EQ(body.velocity(), Vector3::zero());
  s.step(10);
  EXPECT_NEAR(body.velocity().y, -9.81f * kStep * 10, 1e-4f);
  EXPECT_LT(body.position().y, 20);
}

TEST(RigidBody, KinematicBodyPushesADynamicOneAside) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  RigidBody& crate = s.boxBody("Crate", {0, 0.5f, 0});
  RigidBody& pusher = s.boxBody("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, 5);
  pusher.setKinematic(true);
  s.step(20);
  for (int i = 0; i < 60; ++i) {
    pusher.transform().setPosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
    s.step();
  }
  EXPECT_GT(crate.position().x, 0.5f);
}

TEST(RigidBody, TransformWrittenByTheSceneTeleportsTheBody) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 50, 0});
  body.setUseGravity(false);
  body.setVelocity({1, 0, 0});
  s.step();
  body.transform().setPosition({100, 5, 0});
  s.step();
  EXPECT_NEAR(body.position().x, 100 + kStep, 1e-4f);
  EXPECT_NEAR(body.position().y, 5, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-6f);
}

TEST(RigidBody, SettingRotationTurnsBodyAndTransformAtOnce) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 50, 0});
  engine::Quaternion q = engine::Quaternion::euler(0, 90, 0);
  body.setRotation(q);
  EXPECT_LT(engine::angle(body.rotation(), q), 0.01f);
  EXPECT_LT(engine::angle(body.transform().rotation(), q), 0.01f);
  body.addRelativeForce({0, 0, 50});  // the nose now points along +x
  body.setUseGravity(false);
  s.step();
  EXPECT_NEAR(body.velocity().x, 50 * kStep, 1e-4f);
  EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
}

TEST(RigidBody, SwitchingAChildOffTakesItsCollidersOutOfTheBody) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto a = s.aircraft({0, 3, 0});
  a.body->setUseGravity(false);
  s.step();
  auto down = [&] { return s.world().raycast({2.5f, 10, 0}, {0, -1, 0}); };  // over the wing
  ASSERT_TRUE(down());
  EXPECT_EQ(down()->body, a.body);
  EXPECT_EQ(down()->object->name(), "Wing");
  Vector3 inertia = a.body->inertiaTensor();

  a.colliders->setActive(false);
  s.step();
  EXPECT_EQ(down()->object->name(), "Ground");
  EXPECT_NE(a.body->inertiaTensor(), inertia);

  // The wreck touches nothing: it falls through the ground.
  a.body->setUseGravity(true);
  for (auto* wheel : a.wheels)
    wheel->object().setActive(false);
  s.step(100);
  EXPECT_LT(a.body->position().y, -5);

  a.body->setPosition({0, 3, 0});
  a.body->setVelocity({});
  a.body->setUseGravity(false);
  a.colliders->setActive(true);
  s.step();
  EXPECT_EQ(down()->object->name(), "Wing");
  EXPECT_EQ(a.body->inertiaTensor(), inertia);
}

TEST(RigidBody, ColliderAddedBeforeItsBodyStillJoinsIt) {
  PhysicsScene s;
  auto& o = s.box("Crate", {0, 5, 0}, {1, 1, 1});
  s.step();
  ASSERT_TRUE(s.world().raycast({0, 10, 0}, {0, -1, 0}));
  EXPECT_EQ(s.world().raycast({0, 10, 0}, {0, -1, 0})->body, nullptr);
  auto& body = o.addComponent<RigidBody>();
  s.step();
  EXPECT_EQ(o.getComponent<engine::BoxCollider>()->attachedBody(), &body);
  EXPECT_LT(body.velocity().y, 0);
}

/// Runs `action` once, in the first frame after it was set, after that frame's fixed steps.
struct OnceInFrame : engine::Component {
  std::function<void()> action;
  void onFrame() override {
    if (action) std::exchange(action, nullptr)();
  }
};

TEST(RigidBody, FollowsItsObjectWhenAnOldAncestorIsDestroyedAfterAReparent) {
  // Body under Parent under Grand; in one frame something on the way up changes parent without
  // keeping the body's world pose, and an object the body used to hang from is destroyed. The
  // steps after must place the body where its object now stands.
  enum class Move { BodyToOther, ParentToRoot, BodyToGrand };
  struct Case {
    const char* name;
    Move move;
    bool destroyGrand;  // else the parent goes
  };
  const Case cases[] = {
      {"body to another object, parent destroyed", Move::BodyToOther, false},
      {"parent to the roots, grandparent destroyed", Move::ParentToRoot, true},
      {"body up to its grandparent, parent destroyed", Move::BodyToGrand, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    auto& grand = s.engine.createObject("Grand");
    grand.transform().setPosition({0, 40, 0});
    auto& parent = grand.createChild("Parent");
    parent.transform().setLocalPosition({5, 0, 0});
    auto& other = s.engine.createObject("Other");
    other.transform().setPosition({100, 20, 0});
    auto& o = parent.createChild("Body");
    o.transform().setLocalPosition({0, 1, 0});
    o.addComponent<engine::BoxCollider>();
    RigidBody& body = o.addComponent<RigidBody>();
    body.setUseGravity(false);
    auto& once = other.addComponent<OnceInFrame>();
    s.step();

    SceneObject* newParent = nullptr;
    once.action = [&] {
      switch (c.move) {
        case Move::BodyToOther:
          o.setParent(&other, false);
          newParent = &other;
          break;
        case Move::ParentToRoot:
          parent.setParent(nullptr, false);
          newParent = &parent;
          break;
        case Move::BodyToGrand:
          o.setParent(&grand, false);
          newParent = &grand;
          break;
      }
      s.engine.destroy(c.destroyGrand ? grand : parent);
    };
    s.step(3);  // the frame of the move and the destruction, then steps without them
    ASSERT_EQ(o.parent(), newParent);
    Vector3 expected = newParent->transform().transformPoint({0, 1, 0});
    EXPECT_LT(engine::distance(body.position(), expected), 1e-4f);
    EXPECT_LT(engine::distance(o.transform().position(), expected), 1e-4f);
  }
}

TEST(RigidBody, AnObjectMadeWhereADestroyedAncestorStoodIsNotTakenForIt) {
  // The allocator may hand a destroyed parent's memory to the next object made. A body moved
  // under that new object must still be seen to have moved, even when every parent pointer and
  // write count on its way up reads as before.
  PhysicsScene s;
  auto& parent = s.engine.createObject("Parent");
  parent.transform().setPosition({0, 40, 0});
  auto& o = parent.createChild("Body");
  o.addComponent<engine::BoxCollider>();
  RigidBody& body = o.addComponent<RigidBody>();
  body.setUseGravity(false);
  auto& once = s.engine.createObject("Script").addComponent<OnceInFrame>();
  s.step();
  once.action = [&] {
    o.setParent(nullptr, false);
    s.engine.destroy(parent);
  };
  s.step();  // no step after the move: the parent is gone at the end of this frame
  const void* oldAddress = &parent;
  auto& successor = s.engine.createObject("Parent");
  if (static_cast<const void*>(&successor) != oldAddress)
    GTEST_SKIP() << "the new object did not take the destroyed one's place";
  successor.transform().setPosition({30, 10, 0});  // one write, as the old parent had
  o.setParent(&successor, false);
  s.step();
  EXPECT_LT(engine::distance(body.position(), Vector3{30, 10, 0}), 1e-4f);
}

}  // namespace
