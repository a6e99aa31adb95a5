// How the engine's physics step grows with the size of the world, beside the same world on bare
// Bullet, for N = 10, 100 and 1000 of:
//
// - Triggers: static sphere triggers on a grid, one body flying along a row of them;
// - Solids: static boxes on the ground, one body flying low over them;
// - Bodies: flying bodies in parallel lanes, each held up against gravity;
// - RayBodies: the same bodies, each casting a ray to the ground every step.
//
// Bare Bullet runs at its best: statics asleep and their bounds never refreshed, triggers free of
// contact response in a filter group of their own and found through the contact manifolds, and
// rays cast exactly through the broadphase as our engine casts them (bench/ExactRays.h). Each
// pair is interleaved in one process (bench/Interleave.h); `ratio` is ours over bare.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/ExactRays.h"
#include "bench/Interleave.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;
constexpr float kSpacing = 20;  // metres between neighbours on the grid
constexpr float kHeight = 50;   // where triggers and flying bodies are
constexpr float kSpeed = 30;    // metres per second along z
constexpr float kRayDrop = 3;   // a body's ray starts this far under it
const Vector3 kBodyHalf{1, 0.5f, 2};

enum class Scenario { Triggers, Solids, Bodies, RayBodies };

// The grid's layout: `n` places, as square as it gets.
struct Grid {
  int n, side;
  explicit Grid(int count)
      : n(count), side(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))))) {}
  Vector3 at(int i, float y) const {
    return {static_cast<float>(i % side) * kSpacing, y, static_cast<float>(i / side) * kSpacing};
  }
  // The far end of the lanes, where a body goes back to the start.
  float length() const { return static_cast<float>(side) * kSpacing + 40; }
};

// What flies in each scenario: one body for the static ones, N for the others.
struct Flyer {
  Vector3 start;
};

std::vector<Flyer> flyers(Scenario scenario, const Grid& grid) {
  std::vector<Flyer> out;
  if (scenario == Scenario::Triggers) {
    out.push_back({{0, kHeight, -20}});
  } else if (scenario == Scenario::Solids) {
    out.push_back({{0, 8, -20}});
  } else {
    for (int i = 0; i < grid.n; ++i) {
      Vector3 p = grid.at(i, kHeight);
      out.push_back({{p.x, kHeight, p.z - grid.length()}});
    }
  }
  return out;
}

bool casts(Scenario s) {
  return s == Scenario::RayBodies;
}

// ---------------------------------------------------------------------------------------------
// Through the engine.

struct Ours {
  engine::Engine engine{{.fixedStep = kStep}};
  engine::PhysicsWorld* world = nullptr;
  std::vector<engine::RigidBody*> bodies;
  Scenario scenario;
  float length;
  float hitSum = 0;

  Ours(Scenario s, int n) : scenario(s) {
    engine.log().setSinks({});
    Grid grid(n);
    length = grid.length();
    world = &engine::PhysicsWorld::of(engine.scene());
    engine.createObject("Ground").addComponent<engine::PlaneCollider>();
    if (s == Scenario::Triggers) {
      for (int i = 0; i < n; ++i) {
        auto& o = engine.createObject("Ring");
        o.setTag("Target");
        o.transform().setPosition(grid.at(i, kHeight));
        auto& sphere = o.addComponent<engine::SphereCollider>();
        sphere.setRadius(4);
        sphere.setTrigger(true);
      }
    } else if (s == Scenario::Solids) {
      for (int i = 0; i < n; ++i) {
        auto& o = engine.createObject("Block");
        o.transform().setPosition(grid.at(i, 2.5f));
        o.addComponent<engine::BoxCollider>().setSize({5, 5, 5});
      }
    }
    for (const Flyer& f : flyers(s, grid)) {
      auto& o = engine.createObject("Flyer");
      o.transform().setPosition(f.start);
      o.addComponent<engine::BoxCollider>().setSize(kBodyHalf * 2);
      auto& body = o.addComponent<engine::RigidBody>();
      body.setMass(1);
      body.setVelocity({0, 0, kSpeed});
      bodies.push_back(&body);
    }
  }

  void step() {
    for (engine::RigidBody* body : bodies) {
      Vector3 p = body->position();
      if (p.z > length) body->setPosition({p.x, p.y, p.z - length - 40});
      body->addForce({0, kGravity, 0});
      if (casts(scenario)) {
        auto hit = world->raycast(p - Vector3{0, kRayDrop, 0}, {0, -1, 0});
        if (hit) hitSum += hit->distance;
      }
    }
    world->fixedStep(kStep);
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i)
      step();
    // By address: this Google Benchmark's DoNotOptimize on a float lvalue corrupts it at -O2.
    benchmark::DoNotOptimize(&hitSum);
  }
};

// ---------------------------------------------------------------------------------------------
// The same on bare Bullet.

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

struct Bare {
  // The shapes outlive the world that holds objects of them.
  btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
  btSphereShape ringShape{4};
  btBoxShape blockShape{btVector3(2.5f, 2.5f, 2.5f)};
  btBoxShape bodyShape{bt(kBodyHalf)};
  bench::BareWorld bare{{0, -kGravity, 0}};
  std::vector<btRigidBody*> bodies;
  bench::ExactRays rays;
  Scenario scenario;
  float length;
  float hitSum = 0;
  int touched = 0;

  Bare(Scenario s, int n) : scenario(s) {
    Grid grid(n);
    length = grid.length();
    addStatic(groundShape, {}, false, bench::planeShape());
    if (s == Scenario::Triggers) {
      for (int i = 0; i < n; ++i)
        addStatic(ringShape, grid.at(i, kHeight), true, bench::sphereShape(4));
    } else if (s == Scenario::Solids) {
      for (int i = 0; i < n; ++i)
        addStatic(blockShape, grid.at(i, 2.5f), false, bench::boxShape({2.5f, 2.5f, 2.5f}));
    }
    btVector3 inertia;
    bodyShape.calculateLocalInertia(1, inertia);
    for (const Flyer& f : flyers(s, grid)) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bodyShape, inertia);
      info.m_linearDamping = info.m_angularDamping = 0;
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(f.start)));
      body->setLinearVelocity({0, 0, kSpeed});
      btRigidBody& added = bare.addBody(std::move(body));
      rays.add(added, {bench::boxShape(kBodyHalf)});
      bodies.push_back(&added);
    }
  }

  void addStatic(btCollisionShape& shape, Vector3 at, bool trigger, bench::ExactRays::Shape exact) {
    rays.add(bare.addStatic(shape, btTransform(btQuaternion::getIdentity(), bt(at)), trigger),
             {exact});
  }

  void step() {
    for (btRigidBody* body : bodies) {
      btTransform t = body->getWorldTransform();
      btVector3 p = t.getOrigin();
      if (p.z() > length) {
        t.setOrigin({p.x(), p.y(), p.z() - length - 40});
        body->setWorldTransform(t);
      }
      body->applyCentralForce({0, kGravity, 0});
      if (casts(scenario)) {
        engine::detail::RayResult hit;
        if (rays.cast(bare.broadphase, {p.x(), p.y() - kRayDrop, p.z()}, {0, -1, 0},
                      std::numeric_limits<float>::infinity(), nullptr, hit))
          hitSum += hit.distance;
      }
    }
    bare.world.stepSimulation(kStep, 0, kStep);
    if (scenario == Scenario::Triggers)
      touched += bench::touchedTriggers(bare.dispatcher, *bodies.front());
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i)
      step();
    benchmark::DoNotOptimize(&hitSum);
    benchmark::DoNotOptimize(&touched);
  }
};

void Scaling(benchmark::State& state, Scenario scenario) {
  int n = static_cast<int>(state.range(0));
  Ours ours(scenario, n);
  Bare bare(scenario, n);
  // Bigger worlds take longer per step; fewer rounds keep each pair to a few seconds.
  bench::InterleaveOptions options{.rounds = n >= 1000 ? 30 : 100};
  bench::runPair(
      state, [&](int steps) { ours.run(steps); }, [&](int steps) { bare.run(steps); }, options);
  // Both worlds must have done the same work: the same rays meeting the same ground.
  if (casts(scenario) && std::abs(ours.hitSum - bare.hitSum) > 1e-3f * std::abs(bare.hitSum)) {
    static std::string message;
    message = fmt::format("our rays and the bare rays met different things: {} against {}",
                          ours.hitSum, bare.hitSum);
    state.SkipWithError(message.c_str());
  }
}

void Triggers(benchmark::State& s) {
  Scaling(s, Scenario::Triggers);
}
void Solids(benchmark::State& s) {
  Scaling(s, Scenario::Solids);
}
void Bodies(benchmark::State& s) {
  Scaling(s, Scenario::Bodies);
}
void RayBodies(benchmark::State& s) {
  Scaling(s, Scenario::RayBodies);
}

#define SCALING_PAIR(name)                                                             \
  BENCHMARK(name)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit( \
      benchmark::kMillisecond)

SCALING_PAIR(Triggers);
SCALING_PAIR(Solids);
SCALING_PAIR(Bodies);
SCALING_PAIR(RayBodies);

}  // namespace
