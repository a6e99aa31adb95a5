#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

#include "PhysicsTestScene.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "support/heap/HeapCounter.h"

using engine::BoxCollider;
using engine::Quaternion;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;
using physics_test::ContactProbe;
using physics_test::kStep;
using physics_test::PhysicsScene;

namespace {

/// Switches the trigger it enters off, as the game's checkpoint rule does.
struct SwitchOffOnEnter : engine::Component {
  void onTriggerEnter(const engine::Contact& c) override { c.other->setActive(false); }
};

struct ThrowOnEnter : engine::Component {
  void onTriggerEnter(const engine::Contact&) override { throw std::runtime_error("boom"); }
};

/// Counts each report kind in `heard`, in order of first appearance: {"enter", 1}, {"stay", 24}...
std::vector<std::pair<std::string, int>> runs(const std::vector<std::string>& heard) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& line : heard) {
    if (!out.empty() && out.back().first == line)
      ++out.back().second;
    else
      out.push_back({line, 1});
  }
  return out;
}

using Runs = std::vector<std::pair<std::string, int>>;

/// An aircraft flying along +z at 10 m/s without gravity, through a checkpoint at z = 10.
struct FlyThrough : PhysicsScene {
  PhysicsScene::Aircraft plane = aircraft({0, 5, 0});
  ContactProbe& pilot = plane.object->addComponent<ContactProbe>();
  SceneObject& checkpoint = box("Checkpoint", {0, 5, 10}, {4, 4, 1}, "Checkpoint", true);
  ContactProbe& gate = checkpoint.addComponent<ContactProbe>();
  FlyThrough() {
    plane.body->setUseGravity(false);
    plane.body->setVelocity({0, 0, 10});
  }
};

TEST(PhysicsWorld, TriggerReportsEnterOnceThenStayEachStepThenExit) {
  FlyThrough s;
  s.step(200);
  // The fuselage (4 long) overlaps the 1-deep gate for 5 m of travel: 25 steps at 0.2 m a step.
  EXPECT_EQ(runs(s.pilot.take()),
            (Runs{{"enter Checkpoint", 1}, {"stay Checkpoint", 24}, {"exit Checkpoint", 1}}));
  EXPECT_EQ(runs(s.gate.take()),
            (Runs{{"enter Player", 1}, {"stay Player", 24}, {"exit Player", 1}}));
}

TEST(PhysicsWorld, TriggerSwitchedOffOnEnterGivesOneExitAndNoSecondEnter) {
  FlyThrough s;
  s.plane.object->addComponent<SwitchOffOnEnter>();
  s.step(200);
  EXPECT_EQ(s.pilot.take(), (std::vector<std::string>{"enter Checkpoint", "exit Checkpoint"}));
  EXPECT_FALSE(s.checkpoint.activeSelf());
}

TEST(PhysicsWorld, CollidersSwitchedOffLeaveTheirTriggers) {
  FlyThrough s;
  s.step(50);  // z = 10: inside the gate
  ASSERT_EQ(s.pilot.heard.back(), "stay Checkpoint");
  s.pilot.take();
  s.plane.colliders->setActive(false);
  s.step(2);
  EXPECT_EQ(s.pilot.take(), (std::vector<std::string>{"exit Checkpoint"}));
  // Back on while still inside the gate: a fresh enter.
  s.plane.body->setPosition({0, 5, 10});
  s.plane.colliders->setActive(true);
  s.step();
  EXPECT_EQ(s.pilot.take(), (std::vector<std::string>{"enter Checkpoint"}));
}

TEST(PhysicsWorld, TriggersTestTheShapeNotItsBounds) {
  PhysicsScene s;
  // A 2 × 2 × 2 trigger turned 45° about z: a diamond whose bounds reach 1.41 from its centre.
  auto& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, "Zone", true);
  zone.transform().setRotation(Quaternion::euler(0, 0, 45));
  auto& ball = s.engine.createObject("Ball");
  ball.transform().setPosition({1.1f, 1.1f, 0});  // inside the bounds, outside the diamond
  ball.addComponent<engine::SphereCollider>().setRadius(0.1f);
  auto& body = ball.addComponent<RigidBody>();
  body.setUseGravity(false);
  auto& probe = ball.addComponent<ContactProbe>();
  s.step(3);
  EXPECT_TRUE(probe.take().empty());
  body.setPosition({0.7f, 0.7f, 0});  // 0.99 from the centre along the diagonal: inside
  s.step();
  EXPECT_EQ(probe.take(), (std::vector<std::string>{"enter Zone"}));
}

TEST(PhysicsWorld, MovingAStaticTriggerMovesWhatItReports) {
  PhysicsScene s;
  RigidBody& body = s.boxBody("Body", {0, 0, 0});
  body.setUseGravity(false);
  auto& probe = body.object().addComponent<ContactProbe>();
  auto& zone = s.box("Zone", {10, 0, 0}, {2, 2, 2}, "Zone", true);
  s.step(2);
  EXPECT_TRUE(probe.take().empty());
  zone.transform().setPosition({0.5f, 0, 0});
  s.step();
  EXPECT_EQ(probe.take(), (std::vector<std::string>{"enter Zone"}));
}

TEST(PhysicsWorld, TriggerRidingOnABodyReportsSolidsButNotOtherTriggers) {
  PhysicsScene s;
  s.box("Zone", {0, -3, 10}, {4, 4, 1}, "Zone", true);  // passed 0.9 m below the drone's box
  s.box("Tower", {4, 0, 20.1f}, {2, 10, 2}, "Tower");   // passed 3 m to the side
  RigidBody& drone = s.boxBody("Drone", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  drone.object().setTag("Drone");
  drone.setUseGravity(false);
  drone.setVelocity({0, 0, 10});
  auto& sensor = drone.object().createChild("Sensor").addComponent<engine::SphereCollider>();
  sensor.setRadius(3.5f);
  sensor.setTrigger(true);
  auto& probe = drone.object().addComponent<ContactProbe>();
  auto& tower = s.engine.find("Tower")->addComponent<ContactProbe>();
  s.step(150);
  // The zone only meets the sensor: nothing. The sensor reaches the tower's face while the drone
  // is within 1.8 m of its 2 m depth along z: 5.6 m, 28 steps of 0.2 m.
  EXPECT_EQ(runs(probe.take()), (Runs{{"enter Tower", 1}, {"stay Tower", 27}, {"exit Tower", 1}}));
  EXPECT_EQ(runs(tower.take())[0], (std::pair<std::string, int>{"enter Drone", 1}));
}

TEST(PhysicsWorld, CollisionBeginsContinuesAndEndsWithTheOtherTag) {
  PhysicsScene s;
  auto& runway = s.box("Runway", {0, -0.5f, 0}, {20, 1, 20}, "Runway");
  auto& ground = runway.addComponent<ContactProbe>();
  RigidBody& crate = s.boxBody("Crate", {0, 1, 0});
  crate.object().setTag("Player");
  auto& probe = crate.object().addComponent<ContactProbe>();
  s.step(100);  // falls 0.5 m, lands and rests
  auto heard = runs(probe.take());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], (std::pair<std::string, int>{"begin Runway", 1}));
  EXPECT_EQ(heard[1].first, "continue Runway");
  EXPECT_EQ(runs(ground.take())[0], (std::pair<std::string, int>{"begin Player", 1}));

  crate.setPosition({0, 5, 0});
  s.step(2);
  EXPECT_EQ(probe.take(), (std::vector<std::string>{"end Runway"}));
  EXPECT_EQ(ground.take(), (std::vector<std::string>{"end Player"}));
}

TEST(PhysicsWorld, CollisionCarriesPointNormalAndApproachSpeed) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
  RigidBody& crate = s.boxBody("Crate", {0, 0.6f, 0});
  crate.setVelocity({0, -3, 0});
  struct Keep : engine::Component {
    std::vector<engine::Contact> begun;
    void onCollisionBegin(const engine::Contact& c) override { begun.push_back(c); }
  };
  auto& keep = crate.object().addComponent<Keep>();
  s.step(10);
  ASSERT_EQ(keep.begun.size(), 1u);
  const engine::Contact& c = keep.begun[0];
  EXPECT_EQ(c.other->name(), "Ground");
  EXPECT_NEAR(c.point.y, 0, 0.05f);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // from the ground towards the crate
  EXPECT_LT(c.relativeVelocity.y, -2.5f);
}

TEST(PhysicsWorld, ThrowingHandlerIsLoggedAndTheOthersStillHear) {
  FlyThrough s;
  s.plane.object->addComponent<ThrowOnEnter>();
  s.step(60);
  EXPECT_EQ(s.pilot.heard.front(), "enter Checkpoint");
  auto errors = s.t.logSink->texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ThrowOnEnter on Aircraft: onTriggerEnter: boom"), std::string::npos)
      << errors[0];
}

TEST(PhysicsWorld, ReportsReachDisabledComponentsButNotInactiveObjects) {
  FlyThrough s;
  s.pilot.setEnabled(false);
  s.step(60);
  EXPECT_FALSE(s.pilot.take().empty());
  s.plane.body->setPosition({0, 5, 0});
  s.step(5);
  s.pilot.take();
  s.gate.take();
  s.checkpoint.setActive(false);
  s.step(100);
  EXPECT_TRUE(s.gate.take().empty());
}

// ---------------------------------------------------------------------------------------------
// Rays.

struct RayCase {
  const char* what;
  Vector3 origin, direction;
  float maxDistance;
  bool hits;
  float distance;  // when it hits
};

void expectRays(PhysicsScene& s, std::initializer_list<RayCase> cases, const char* ground,
                const char* label = nullptr) {
  for (const RayCase& c : cases) {
    auto hit = s.world().raycast(c.origin, c.direction, c.maxDistance);
    const char* what = label ? label : ground;
    ASSERT_EQ(hit.has_value(), c.hits) << what << ": " << c.what;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << what << ": " << c.what;
    EXPECT_EQ(hit->object->name(), ground) << what << ": " << c.what;
    Vector3 expected = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR((hit->point - expected).magnitude(), 0, 1e-3f) << what << ": " << c.what;
  }
}

constexpr float kFar = std::numeric_limits<float>::infinity();

TEST(PhysicsWorld, RaysMeetFlatGroundFromAboveOnly) {
  // The same flat ground at y = 2 made three ways; the altitude ray of the flight model starts
  // 10 below the aircraft and must miss when the aircraft is lower than 10 above the ground.
  auto build = [](PhysicsScene& s, int kind) {
    auto& g = s.engine.createObject("Ground");
    if (kind == 0) {
      g.transform().setPosition({0, 2, 0});
      g.addComponent<engine::PlaneCollider>();
    } else if (kind == 1) {
      g.transform().setPosition({-2500, 2, -2500});
      auto& field = g.addComponent<engine::HeightFieldCollider>();
      field.setCellSize(50);
      field.setHeights(101, 101, std::vector<float>(101 * 101, 0.f));
    } else {
      g.transform().setPosition({0, -3, 0});
      g.addComponent<BoxCollider>().setSize({5000, 10, 5000});
    }
  };
  for (int kind : {0, 1, 2}) {
    PhysicsScene s;
    build(s, kind);
    const char* name = kind == 0 ? "plane" : (kind == 1 ? "height field" : "big box");
    expectRays(s,
               {{"straight down", {10, 50, -30}, {0, -1, 0}, kFar, true, 48},
                {"long direction vector", {10, 50, -30}, {0, -7, 0}, kFar, true, 48},
                {"slanted", {0, 12, 0}, {3, -4, 0}, kFar, true, 12.5f},
                {"too short", {10, 50, -30}, {0, -1, 0}, 47.9f, false, 0},
                {"just long enough", {10, 50, -30}, {0, -1, 0}, 48.01f, true, 48},
                {"going up", {10, 50, -30}, {0, 1, 0}, kFar, false, 0},
                {"aircraft 25 above: altitude ray", {0, 27 - 10, 0}, {0, -1, 0}, kFar, true, 15},
                {"aircraft 5 above: starts under", {0, 7 - 10, 0}, {0, -1, 0}, kFar, false, 0},
                {"from below going up", {0, 1, 0}, {0, 1, 0}, kFar, false, 0}},
               "Ground", name);
    for (auto& line : s.t.logSink->lines())
      ADD_FAILURE() << line.text;
  }
}

TEST(PhysicsWorld, RaysOnAThinRunwayBoxAreExact) {
  // Vertical rays against a long thin box are where the simulation library's own ray test goes
  // wrong; every one of these must land on the top face.
  PhysicsScene s;
  auto& runway = s.box("Runway", {3, 0.05f, 100}, {20, 0.1f, 500}, "Runway");
  runway.transform().setRotation(Quaternion::euler(0, 10, 0));
  engine::Random random(7);
  for (int i = 0; i < 300; ++i) {
    Vector3 local{random.range(-9.9f, 9.9f), 0, random.range(-249.f, 249.f)};
    Vector3 top = runway.transform().transformPoint({local.x / 20, 0.5f, local.z / 500});
    auto hit = s.world().raycast(top + Vector3{0, 30, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << i;
    ASSERT_NEAR(hit->point.y, 0.1f, 1e-4f) << i;
    ASSERT_NEAR(hit->normal.y, 1, 1e-5f) << i;
  }
  // Inside the box going down: no hit; beside it: nothing.
  EXPECT_FALSE(s.world().raycast({3, 0.05f, 100}, {0, -1, 0}));
  EXPECT_FALSE(s.world().raycast({100, 10, 100}, {0, -1, 0}));
}

TEST(PhysicsWorld, RaysFollowTheHeightFieldSurface) {
  PhysicsScene s;
  auto& g = s.engine.createObject("Hills");
  g.transform().setPosition({-10, 1, -10});
  auto& field = g.addComponent<engine::HeightFieldCollider>();
  field.setCellSize(2);
  // Heights rise along x by 1 per sample (a ramp of slope 1/2) with a bump at column 5, row 5.
  std::vector<float> heights(11 * 11);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c)
      heights[static_cast<size_t>(r * 11 + c)] = static_cast<float>(c) + (c == 5 && r == 5 ? 4 : 0);
  field.setHeights(11, 11, heights);
  // Over the ramp, away from the bump: height = 1 + (x + 10) / 2.
  for (float x : {-9.5f, -3.f, 7.25f}) {
    auto hit = s.world().raycast({x, 40, 6}, {0, -1, 0});
    ASSERT_TRUE(hit) << x;
    EXPECT_NEAR(hit->point.y, 1 + (x + 10) / 2, 1e-4f) << x;
    EXPECT_NEAR(hit->normal.x, -1 / std::sqrt(5.f), 1e-4f);
  }
  // The bump's top sample.
  auto top = s.world().raycast({0, 40, 0}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1 + 5 + 4, 1e-4f);
  // A ray along the slope's fall line from above hits where the line meets the ramp.
  auto slant = s.world().raycast({-10, 20, 6}, {1, -1, 0});
  ASSERT_TRUE(slant);
  // 20 − t/√2 = 1 + (t/√2) / 2  →  t/√2 = 38/3
  EXPECT_NEAR(slant->point.x, -10 + 38.f / 3, 1e-3f);
  // Outside the field, and from under the surface going down: nothing.
  EXPECT_FALSE(s.world().raycast({30, 40, 0}, {0, -1, 0}));
  EXPECT_FALSE(s.world().raycast({0, 2, 6}, {0, -1, 0}));
}

TEST(PhysicsWorld, RaysSkipTriggersOtherLayersAndTheBodiesTheyIgnore) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  s.box("Zone", {0, 5, 0}, {10, 2, 10}, "Zone", true);
  auto& roof = s.box("Roof", {0, 10, 0}, {4, 0.2f, 4});
  roof.getComponent<BoxCollider>()->setLayer(3);
  auto hit = s.world().raycast({0, 20, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Roof");
  hit = s.world().raycast({0, 20, 0}, {0, -1, 0}, kFar, engine::kAllLayers & ~(1u << 3));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Ground");
  EXPECT_NEAR(hit->distance, 20, 1e-4f);
  EXPECT_FALSE(s.world().raycast({0, 20, 0}, {0, 0, 0}));
}

TEST(PhysicsWorld, RaysMeetSpheresAndCapsulesFromOutside) {
  PhysicsScene s;
  auto& ball = s.engine.createObject("Ball");
  ball.transform().setPosition({0, 0, 10});
  ball.addComponent<engine::SphereCollider>().setRadius(2);
  auto& pole = s.engine.createObject("Pole");
  pole.transform().setPosition({10, 0, 0});
  pole.transform().setLocalScale({2, 1, 2});  // radius 1 becomes 2; length stays 6
  auto& capsule = pole.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(1);
  capsule.setHeight(6);
  expectRays(s,
             {{"at the sphere", {0, 0, 0}, {0, 0, 1}, kFar, true, 8},
              {"grazing past it", {2.01f, 0, 0}, {0, 0, 1}, kFar, false, 0},
              {"from inside", {0, 0, 10}, {0, 0, 1}, kFar, false, 0}},
             "Ball");
  expectRays(s,
             {{"at the cylinder", {0, 0, 0}, {1, 0, 0}, kFar, true, 8},
              {"at the top cap", {10, 20, 0}, {0, -1, 0}, kFar, true, 17},
              {"from inside", {10, 1, 0}, {0, -1, 0}, kFar, false, 0}},
             "Pole");
}

TEST(PhysicsWorld, BodiesComeToRestOnEveryKindOfGround) {
  // The solid shapes the simulation uses must sit where the rays say the surface is.
  struct Ground {
    const char* what;
    std::function<void(SceneObject&)> make;
    Vector3 at;  // where the crate is dropped
  };
  std::vector<Ground> grounds = {
      {"plane", [](SceneObject& g) { g.addComponent<engine::PlaneCollider>(); }, {3, 3, 3}},
      {"tilted plane",
       [](SceneObject& g) {
         g.transform().setRotation(Quaternion::euler(0, 0, 10));
         g.addComponent<engine::PlaneCollider>();
       },
       {0, 3, 0}},
      {"box",
       [](SceneObject& g) {
         g.addComponent<BoxCollider>().setSize({50, 2, 50});
       },
       {3, 3, 3}},
      {"height field",
       [](SceneObject& g) {
         g.transform().setPosition({-20, 1, -20});
         auto& field = g.addComponent<engine::HeightFieldCollider>();
         field.setCellSize(4);
         std::vector<float> heights(11 * 11);
         for (size_t i = 0; i < heights.size(); ++i)
           heights[i] = 0.1f * static_cast<float>(i / 11);
         field.setHeights(11, 11, heights);
       },
       {1, 4, 3}},
  };
  for (const Ground& ground : grounds) {
    PhysicsScene s;
    auto& g = s.engine.createObject("Ground");
    ground.make(g);
    RigidBody& crate = s.boxBody("Crate", ground.at, {1, 1, 1}, 1);
    crate.object().getComponent<BoxCollider>()->setFriction(1);
    g.addComponent<ContactProbe>();
    s.step(200);
    auto below = s.world().raycast(crate.position() + Vector3{0, 5, 0}, {0, -1, 0}, kFar,
                                   engine::kAllLayers);
    ASSERT_TRUE(below) << ground.what;
    ASSERT_EQ(below->object, &crate.object()) << ground.what;
    crate.object().setActive(false);
    auto surface = s.world().raycast(crate.position() + Vector3{0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(surface) << ground.what;
    float halfHeight = 0.5f / std::max(surface->normal.y, 1e-3f);  // a tilted crate reaches lower
    EXPECT_NEAR(crate.position().y - surface->point.y, halfHeight, 0.06f) << ground.what;
    EXPECT_LT(crate.velocity().magnitude(), 0.05f) << ground.what;
  }
}

TEST(PhysicsWorld, DestroyedPartiesAreForgottenWithoutReports) {
  FlyThrough s;
  s.step(50);  // inside the gate
  s.pilot.take();
  s.engine.destroy(s.checkpoint);  // at the end of the next frame, whose step still sees it
  s.step(3);
  // No exit names an object that no longer exists.
  EXPECT_EQ(s.pilot.take(), (std::vector<std::string>{"stay Checkpoint"}));
  s.engine.destroy(*s.plane.object);
  s.step(3);
}

TEST(PhysicsWorld, ObjectsKeptAcrossScenesLeaveTheOldWorldSafely) {
  PhysicsScene s;
  s.engine.registerScene("A", [](engine::Engine& e) {
    auto& keeper = e.createObject("Keeper");
    keeper.keepAcrossScenes();
    keeper.addComponent<BoxCollider>();
    keeper.addComponent<RigidBody>();
    e.createObject("Floor").addComponent<engine::PlaneCollider>();
  });
  s.engine.registerScene("B", [](engine::Engine&) {});
  s.engine.loadSceneNow("A");
  s.step(5);
  s.engine.loadSceneNow("B");
  s.step(5);
  auto* keeper = s.engine.find("Keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->getComponent<BoxCollider>()->attachedBody(), nullptr);
  EXPECT_FALSE(s.world().raycast({0, 10, 0}, {0, -1, 0}));
}

// ---------------------------------------------------------------------------------------------
// Moves by scene code.

bool waits(PhysicsScene& s, const BoxCollider& collider) {
  auto* record = engine::PhysicsWorld::State::of(&s.world())->recordOf(collider);
  return record && record->moved;
}

TEST(PhysicsWorld, AStaticColliderMovedFromAnyLevelAboveIsTakenAgainAndNoOtherIs) {
  struct Case {
    const char* written;
    Vector3 localPosition;  // puts the box 20 m along x
  };
  for (const Case& c :
       {Case{"Base", {20, 0, 0}}, Case{"Base/Arm", {18, 0, 0}}, Case{"Base/Arm/Box", {18, 0, 0}}}) {
    PhysicsScene s;
    auto& base = s.engine.createObject("Base");
    base.transform().setLocalPosition({2, 0, 0});
    auto& collider = base.createChild("Arm").createChild("Box").addComponent<BoxCollider>();
    auto& still = *s.box("Still", {-20, 0, 0}, {1, 1, 1}).getComponent<BoxCollider>();
    s.step();
    ASSERT_FALSE(waits(s, collider));

    s.engine.find(c.written)->transform().setLocalPosition(c.localPosition);
    EXPECT_TRUE(waits(s, collider)) << c.written;
    EXPECT_FALSE(waits(s, still)) << c.written;
    s.step();
    EXPECT_FALSE(waits(s, collider)) << c.written;
    auto hit = s.world().raycast({20, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << c.written;
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
    EXPECT_TRUE(s.world().raycast({-20, 10, 0}, {0, -1, 0}));
    EXPECT_FALSE(s.world().raycast({2, 10, 0}, {0, -1, 0})) << c.written;
  }
}

TEST(PhysicsWorld, ABodysMovesLeaveItsCollidersAloneButAMovingPartCarriesThem) {
  PhysicsScene s;
  auto plane = s.aircraft({0, 5, 0});
  plane.body->setUseGravity(false);
  plane.body->setVelocity({0, 0, 1});
  auto* wing = plane.colliders->find("Wing")->getComponent<BoxCollider>();
  auto* state = engine::PhysicsWorld::State::of(&s.world());
  s.step(3);  // each step writes the body's pose back to its object
  EXPECT_TRUE(state->moved.empty());
  plane.object->transform().setPosition({0, 5, 0});  // a teleport moves the body, not its parts
  EXPECT_TRUE(state->moved.empty());
  EXPECT_FALSE(waits(s, *wing));

  plane.body->setVelocity({0, 0, 0});
  plane.colliders->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
  EXPECT_TRUE(waits(s, *wing));
  s.step();
  EXPECT_FALSE(waits(s, *wing));
  // The wing, 6 m wide, now reaches along z.
  Vector3 at = plane.object->transform().position();
  auto hit = s.world().raycast(at + Vector3{0, 5, 2.8f}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wing);
  EXPECT_FALSE(s.world().raycast(at + Vector3{2.8f, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsWorld, AStaticColliderMovedUnderABodyJoinsItAndLeavesItWhenMovedBack) {
  PhysicsScene s;
  auto plane = s.aircraft({0, 5, 0});
  plane.body->setUseGravity(false);
  auto& holder = s.engine.createObject("Holder");
  auto& crate = s.box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  crate.setParent(&holder);
  auto* collider = crate.getComponent<BoxCollider>();
  s.step();
  EXPECT_EQ(collider->attachedBody(), nullptr);
  holder.setParent(plane.object);
  s.step();
  EXPECT_EQ(collider->attachedBody(), plane.body);
  holder.setParent(nullptr);
  s.step();
  EXPECT_EQ(collider->attachedBody(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Steps.

uint64_t hashPoses(const std::vector<RigidBody*>& bodies) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (RigidBody* b : bodies) {
    Vector3 p = b->position(), v = b->velocity(), w = b->angularVelocity();
    Quaternion q = b->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z})
      mix(f);
  }
  return h;
}

/// Taxis an aircraft over a height field through a pile of crates, with thrust and a little
/// torque each step, and hashes everything after 400 steps.
uint64_t runScenario(float thrust) {
  PhysicsScene s;
  auto& g = s.engine.createObject("Ground");
  g.transform().setPosition({-100, 0, -100});
  auto& field = g.addComponent<engine::HeightFieldCollider>();
  field.setCellSize(10);
  std::vector<float> heights(21 * 21);
  for (size_t i = 0; i < heights.size(); ++i)
    heights[i] = 0.3f * static_cast<float>(i % 7);
  field.setHeights(21, 21, heights);
  auto plane = s.aircraft({0, 4, -20});
  std::vector<RigidBody*> bodies{plane.body};
  for (int i = 0; i < 6; ++i)
    bodies.push_back(
        &s.boxBody("Crate", {static_cast<float>(i % 3) - 1, 3 + static_cast<float>(i), 5}));
  for (int i = 0; i < 400; ++i) {
    plane.body->addRelativeForce({0, 0, thrust});
    plane.body->addTorque({0, 0.05f, 0});
    s.step();
  }
  return hashPoses(bodies);
}

TEST(PhysicsWorld, SameInputsGiveTheSameStateAfterManySteps) {
  uint64_t first = runScenario(3);
  EXPECT_EQ(runScenario(3), first);
  EXPECT_NE(runScenario(3.001f), first);
}

TEST(PhysicsWorld, SteadyStepsDoNotAllocate) {
  // The flight range in small: ground, runway, buildings, deep trigger gates, and an aircraft
  // with force, torque, the altitude ray and its wheel rays each step, flying through a gate or
  // rolling on the runway.
  for (bool rolling : {false, true}) {
    PhysicsScene s;
    s.box("Ground", {0, -5, 0}, {2000, 10, 2000}, "Ground");
    s.box("Runway", {0, 0.05f, 0}, {20, 0.1f, 500}, "Runway");
    for (int i = 0; i < 10; ++i)
      s.box("Building", {50.f + 20 * static_cast<float>(i), 10, 100}, {10, 20, 10}, "Building");
    for (int i = 0; i < 5; ++i)
      s.box("Gate", {0, 30, 100.f + 100 * static_cast<float>(i)}, {20, 20, 40}, "Gate", true);
    auto plane = s.aircraft(rolling ? Vector3{0, 1.1f, 0} : Vector3{0, 30, 60});
    auto& probe = plane.object->addComponent<ContactProbe>();
    probe.heard.reserve(1000);
    plane.body->setUseGravity(rolling);
    plane.body->setVelocity({0, 0, rolling ? 5.f : 30.f});
    auto fly = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        plane.body->addRelativeForce({0, 0, 1});
        plane.body->addTorque({0, 0.01f, 0});
        s.world().raycast(plane.body->position() - Vector3{0, 10, 0}, {0, -1, 0});
        s.step();
      }
    };
    fly(50);  // every pair and buffer met once
    ASSERT_EQ(probe.heard.empty(), rolling);
    ASSERT_EQ(plane.wheels[0]->isGrounded(), rolling);
    testing_support::HeapCounter counter;
    fly(20);
    EXPECT_EQ(counter.count(), 0) << (rolling ? "rolling" : "flying");
    EXPECT_EQ(probe.heard.empty() ? "" : probe.heard.back(), rolling ? "" : "stay Gate");
    // The counter does see what a new collider costs.
    s.box("Late", {0, 50, 0}, {1, 1, 1});
    s.step();
    EXPECT_GT(counter.count(), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Many static solids: a world may gather them into a few shared objects, and every ray and
// contact must still name the collider's own object.

/// Adds a static solid of `kind` to a new object: a box of `size`, a sphere of radius `size.x`,
/// or an upright capsule of radius `size.x` and height `size.y`.
SceneObject& solid(PhysicsScene& s, const std::string& name, engine::ColliderShape kind,
                   Vector3 position, Vector3 size, Quaternion rotation = Quaternion{}) {
  auto& o = s.engine.createObject(name);
  o.setTag(name);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  switch (kind) {
    case engine::ColliderShape::Sphere:
      o.addComponent<engine::SphereCollider>().setRadius(size.x);
      break;
    case engine::ColliderShape::Capsule: {
      auto& capsule = o.addComponent<engine::CapsuleCollider>();
      capsule.setRadius(size.x);
      capsule.setHeight(size.y);
      break;
    }
    default:
      o.addComponent<BoxCollider>().setSize(size);
  }
  return o;
}

/// A crate of two boxes side by side, so that it meets the statics as a compound of its own.
RigidBody& twinCrate(PhysicsScene& s, const std::string& name, Vector3 position) {
  auto& o = s.engine.createObject(name);
  o.setTag(name);
  o.transform().setPosition(position);
  for (float x : {-0.3f, 0.3f}) {
    auto& half = o.createChild("Half");
    half.transform().setLocalPosition({x, 0, 0});
    half.addComponent<BoxCollider>().setSize({0.6f, 0.6f, 0.6f});
  }
  return o.addComponent<RigidBody>();
}

TEST(PhysicsWorld, EachOfManyStaticSolidsIsNamedByRaysAndContacts) {
  using Kind = engine::ColliderShape;
  struct Case {
    const char* name;
    Kind kind;
    Vector3 size;
    Quaternion rotation;
    float top;  // height of its top above y = 0 under its centre
  };
  const Case cases[] = {
      {"Block", Kind::Box, {4, 2, 4}, Quaternion{}, 2},
      {"Turned", Kind::Box, {4, 2, 4}, Quaternion::euler(0, 30, 0), 2},
      {"Dome", Kind::Sphere, {1.5f, 0, 0}, Quaternion{}, 2.5f},
      {"Post", Kind::Capsule, {1.5f, 4, 0}, Quaternion{}, 3},
      {"Slab", Kind::Box, {6, 1, 6}, Quaternion{}, 1.5f},
      {"Last", Kind::Box, {4, 2, 4}, Quaternion{}, 2},
  };
  PhysicsScene s;
  s.world().setMergeStaticSolids(true);
  std::vector<ContactProbe*> grounds, crates;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Vector3 at{10.f * static_cast<float>(i), 1, 0};
    grounds.push_back(
        &solid(s, c.name, c.kind, at, c.size, c.rotation).addComponent<ContactProbe>());
    std::string crate = std::string("Crate") + c.name;
    Vector3 drop{at.x, c.top + 1.5f, 0};
    RigidBody& body = i % 2 ? twinCrate(s, crate, drop) : s.boxBody(crate, drop, {1, 1, 1});
    body.object().setTag(crate);
    std::vector<BoxCollider*> parts;
    body.object().getComponentsInChildren(parts);
    for (BoxCollider* part : parts)
      part->setLayer(1);  // out of the rays' way
    crates.push_back(&body.object().addComponent<ContactProbe>());
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Vector3 above{10.f * static_cast<float>(i), 20, 0.2f};
    auto hit = s.world().raycast(above, {0, -1, 0}, kFar, 1);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->object->name(), c.name);
    EXPECT_NEAR(hit->distance, 20 - c.top, 0.02f) << c.name;
    EXPECT_EQ(hit->body, nullptr) << c.name;
  }
  s.step(60);  // every crate has landed on its own solid
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string crate = std::string("Crate") + c.name;
    auto heard = runs(crates[i]->take());
    ASSERT_FALSE(heard.empty()) << c.name;
    EXPECT_EQ(heard[0].first, std::string("begin ") + c.name);
    for (auto& [line, count] : heard)
      EXPECT_NE(line.find(c.name), std::string::npos) << line;
    auto felt = runs(grounds[i]->take());
    ASSERT_FALSE(felt.empty()) << c.name;
    EXPECT_EQ(felt[0].first, "begin " + crate);
  }
}

TEST(PhysicsWorld, StaticSolidsSwitchedOffDestroyedOrMovedLeaveRaysAndContactsRight) {
  // Merged into groups or each an object of its own.
  for (bool merged : {true, false}) {
    SCOPED_TRACE(merged ? "merged" : "apart");
    PhysicsScene s;
    s.world().setMergeStaticSolids(merged);
    std::vector<SceneObject*> row;
    for (const char* name : {"A", "B", "C", "D"}) {
      float x = 10.f * static_cast<float>(row.size());
      row.push_back(&solid(s, name, engine::ColliderShape::Box, {x, 1, 0}, {4, 2, 4}));
    }
    RigidBody& crate = s.boxBody("Crate", {30, 3, 0});  // on D, the last one made
    auto& probe = crate.object().addComponent<ContactProbe>();
    // What a ray straight down at each of the four places meets; "" for nothing.
    auto below = [&] {
      std::vector<std::string> names;
      for (int i = 0; i < 4; ++i) {
        auto hit = s.world().raycast({10.f * static_cast<float>(i), 20, 1.8f}, {0, -1, 0});
        names.push_back(hit ? hit->object->name() : "");
      }
      return names;
    };
    using Names = std::vector<std::string>;
    s.step(40);
    ASSERT_EQ(probe.heard.front(), "begin D");
    probe.take();

    row[1]->setActive(false);
    EXPECT_EQ(below(), (Names{"A", "", "C", "D"}));
    s.step(5);
    EXPECT_EQ(runs(probe.take()), (Runs{{"continue D", 5}}));

    row[1]->setActive(true);
    EXPECT_EQ(below(), (Names{"A", "B", "C", "D"}));
    s.engine.destroy(*row[0]);
    s.step(5);
    EXPECT_EQ(below(), (Names{"", "B", "C", "D"}));
    EXPECT_EQ(runs(probe.take()), (Runs{{"continue D", 5}}));

    // A solid that scene code moves is met where it is now, by rays and by bodies.
    row[2]->transform().setPosition({0, 1, 0});
    s.step();
    EXPECT_EQ(below(), (Names{"C", "B", "", "D"}));
    RigidBody& second = s.boxBody("Second", {0, 3, 0});
    auto& secondProbe = second.object().addComponent<ContactProbe>();
    s.step(40);
    EXPECT_EQ(secondProbe.heard.front(), "begin C");
    EXPECT_EQ(runs(probe.take()), (Runs{{"continue D", 41}}));

    // The one that was shuffled along the most goes last.
    row[3]->setActive(false);
    EXPECT_EQ(below(), (Names{"C", "B", "", ""}));
    s.step();
    EXPECT_EQ(probe.take(), (std::vector<std::string>{"end D"}));
  }
}

// A random world of static solids, static triggers and kinematic bodies, some of them carrying
// triggers, spread over two clusters so that the statics fall into several groups; every ray and
// every trigger report is checked against a test of every collider in it.
struct RandomWorld : PhysicsScene {
  struct Piece {
    SceneObject* object;
    engine::ColliderShape kind;
    Vector3 size;  // as `solid` takes it
    bool trigger;
    bool body;
    int layer;
  };
  std::vector<Piece> pieces;
  std::vector<ContactProbe*> probes;  // one per object that hears reports, by piece
  engine::Random random{20261225};

  Vector3 somewhere() {
    Vector3 centre = random.value() < 0.5f ? Vector3{0, 0, 0} : Vector3{1000, 0, 1000};
    return centre +
           Vector3{random.range(-40.f, 40.f), random.range(-10.f, 10.f), random.range(-40.f, 40.f)};
  }
  Quaternion anyRotation() {
    return Quaternion::euler(random.range(-180.f, 180.f), random.range(-180.f, 180.f),
                             random.range(-180.f, 180.f));
  }

  explicit RandomWorld(bool merged) {
    world().setMergeStaticSolids(merged);
    using Kind = engine::ColliderShape;
    const Kind kinds[] = {Kind::Box, Kind::Sphere, Kind::Capsule};
    for (int i = 0; i < 90; ++i) {
      bool body = i % 6 == 0;
      bool trigger = !body && i % 4 == 1;
      Kind kind = kinds[random.range(0, 3)];
      Vector3 size{random.range(0.5f, 6.f), random.range(0.5f, 8.f), random.range(0.5f, 6.f)};
      std::string name = "Piece" + std::to_string(i);
      SceneObject& o = solid(*this, name, kind, somewhere(), size, anyRotation());
      engine::Collider* collider = nullptr;
      for (size_t c = 0; c < o.componentCount(); ++c)
        if (auto* found = dynamic_cast<engine::Collider*>(&o.component(c))) collider = found;
      collider->setTrigger(trigger);
      int layer = random.range(0, 3);
      collider->setLayer(layer);
      if (body) {
        auto& rb = o.addComponent<RigidBody>();
        rb.setKinematic(true);
        if (i % 12 == 0) {
          auto& sensor = o.createChild("Sensor").addComponent<engine::SphereCollider>();
          sensor.setRadius(random.range(1.f, 6.f));
          sensor.setTrigger(true);
        }
      }
      pieces.push_back({&o, kind, size, trigger, body, layer});
      probes.push_back(&o.addComponent<ContactProbe>());
    }
  }

  engine::detail::WorldShape shapeOf(const SceneObject& o, engine::ColliderShape kind,
                                     Vector3 size) const {
    engine::detail::WorldShape shape;
    shape.kind = kind;
    shape.pose = {o.transform().position(), o.transform().rotation()};
    if (kind == engine::ColliderShape::Box) {
      shape.half = size * 0.5f;
      return shape;
    }
    shape.radius = size.x;
    float core = kind == engine::ColliderShape::Capsule ? std::max(size.y / 2 - size.x, 0.f) : 0;
    Vector3 up = shape.pose.rotation.up() * core;
    shape.a = shape.pose.position - up;
    shape.b = shape.pose.position + up;
    return shape;
  }
  engine::detail::WorldShape shapeOf(const Piece& p) const {
    return shapeOf(*p.object, p.kind, p.size);
  }
  std::optional<engine::detail::WorldShape> sensorOf(const Piece& p) const {
    const SceneObject* sensor = p.object->findChild("Sensor");
    if (!sensor || !sensor->activeInHierarchy()) return std::nullopt;
    float r = sensor->getComponent<engine::SphereCollider>()->radius();
    return shapeOf(*sensor, engine::ColliderShape::Sphere, {r, 0, 0});
  }

  /// The nearest solid on `mask` along the ray by a test of every piece, and its distance.
  std::pair<const SceneObject*, float> nearest(Vector3 origin, Vector3 direction, float reach,
                                               uint32_t mask) const {
    const SceneObject* best = nullptr;
    float bestDistance = reach;
    for (const Piece& p : pieces) {
      if (p.trigger || !p.object->activeInHierarchy() || !(mask & (1u << p.layer))) continue;
      engine::detail::RayResult r;
      if (engine::detail::raycast(shapeOf(p), origin, direction.normalized(), bestDistance, r) &&
          (!best || r.distance < bestDistance)) {
        best = p.object;
        bestDistance = r.distance;
      }
    }
    return {best, bestDistance};
  }

  void checkRays(const char* round) {
    for (int i = 0; i < 400; ++i) {
      Vector3 origin = somewhere();
      Vector3 direction;
      if (i % 4 == 0) {
        direction = {0, -1, 0};  // as wheels and altimeters look
      } else {
        direction = {random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f)};
        origin = origin - direction * 60;
      }
      float reach = i % 3 == 0 ? kFar : random.range(5.f, 150.f);
      uint32_t mask = i % 5 == 0 ? 0b101u : engine::kAllLayers;
      auto [expected, distance] = nearest(origin, direction, reach, mask);
      auto hit = s().world().raycast(origin, direction, reach, mask);
      ASSERT_EQ(hit ? hit->object : nullptr, expected)
          << round << " ray " << i << " " << origin.x << "," << origin.y << "," << origin.z
          << " dir " << direction.x << "," << direction.y << "," << direction.z << " reach "
          << reach << " expected " << (expected ? expected->name() : "") << " at " << distance;
      if (hit) {
        EXPECT_NEAR(hit->distance, distance, 1e-3f) << round << " ray " << i;
      }
    }
  }

  /// What each trigger should report entering this step, by a test of every pair.
  void checkTriggers(const char* round) {
    step();
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      std::set<std::string> expected;
      auto heard = probes[i]->take();
      if (!p.object->activeInHierarchy()) continue;
      auto sensor = sensorOf(p);
      for (const Piece& q : pieces) {
        if (&q == &p || !q.object->activeInHierarchy()) continue;
        // A static trigger hears the bodies in it; a body hears the triggers it is in, and the
        // solids and other bodies its sensor is on.
        if (p.trigger && q.body && engine::detail::overlap(shapeOf(p), shapeOf(q)))
          expected.insert(q.object->tag());
        if (p.body && q.trigger && engine::detail::overlap(shapeOf(q), shapeOf(p)))
          expected.insert(q.object->tag());
        if (p.body && sensor && !q.trigger && engine::detail::overlap(*sensor, shapeOf(q)))
          expected.insert(q.object->tag());
        if (q.body && !p.trigger && !p.body) {
          auto other = sensorOf(q);
          if (other && engine::detail::overlap(*other, shapeOf(p)))
            expected.insert(q.object->tag());
        }
        if (q.body && p.body) {
          auto other = sensorOf(q);
          if (other && engine::detail::overlap(*other, shapeOf(p)))
            expected.insert(q.object->tag());
        }
      }
      std::set<std::string> entered;
      for (const std::string& line : heard)
        if (line.rfind("enter ", 0) == 0 || line.rfind("stay ", 0) == 0)
          entered.insert(line.substr(line.find(' ') + 1));
      EXPECT_EQ(entered, expected) << round << ": " << p.object->name();
    }
  }
  RandomWorld& s() { return *this; }
};

TEST(PhysicsWorld, RaysAndTriggersFindWhatATestOfEveryColliderFinds) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "statics merged" : "statics apart");
    RandomWorld w(merged);
    w.checkTriggers("as built");
    w.checkRays("as built");

    // Bodies move, a third of the pieces go.
    for (size_t i = 0; i < w.pieces.size(); ++i) {
      auto& p = w.pieces[i];
      if (p.body) p.object->getComponent<RigidBody>()->setPosition(w.somewhere());
      if (i % 3 == 2) p.object->setActive(false);
    }
    w.checkTriggers("moved and thinned");
    w.checkRays("moved and thinned");

    // They come back, and some statics are moved by hand.
    for (size_t i = 0; i < w.pieces.size(); ++i) {
      auto& p = w.pieces[i];
      p.object->setActive(true);
      if (!p.body && i % 5 == 0) p.object->transform().setPosition(w.somewhere());
    }
    w.checkTriggers("back and shifted");
    w.checkRays("back and shifted");
  }
}

}  // namespace
