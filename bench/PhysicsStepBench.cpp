// One fixed step of a world like the game's flight range, through the engine's PhysicsWorld and,
// beside it, the same world written directly against Bullet with its best settings. Each step
// applies thrust and torque, casts the altitude ray and the wheel rays, steps the simulation and
// scans the triggers. Bare Bullet casts its rays exactly through the broadphase as the engine
// does (bench/ExactRays.h).
//
// - OursFlying / BareFlying, OursRolling / BareRolling: each world alone, back to back, with
//   heap allocations per step.
// - Flying, Rolling: the two interleaved in one process (bench/Interleave.h); `ratio` is ours over
//   bare.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/ExactRays.h"
#include "bench/Interleave.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "support/heap/BulletAllocationCounter.h"

// ---------------------------------------------------------------------------------------------
// Allocation counting for the whole binary.

namespace {
// Counts from process start and is never reset, so a reader takes the difference of two readings,
// as runSteps does.
long gNewCalls = 0;
// A request for zero bytes becomes one byte because malloc(0) may return null, which would
// otherwise be thrown as bad_alloc.
void* allocate(std::size_t size) {
  ++gNewCalls;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Adds the separate Bullet count, so the engine build and the bare build are measured by the same
// total.
int64_t allocations() {
  return gNewCalls + testing_support::bulletAllocationCount();
}
}  // namespace

// Replaces the global operator for the whole binary. Memory comes from malloc, so the delete forms
// below must all end in free; changing one side alone would mismatch them.
void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
// The sized forms ignore the size, since free does not need it.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

// ---------------------------------------------------------------------------------------------
// The flight range, shared by both builds.

struct Block {
  Vector3 center, size;
};

// Built afresh by both worlds from fixed formulas without random numbers, so the two get identical
// ground, blocks and triggers. The 65 samples span 64 cells of 60 m, from -1920 to 1920 on x and
// z.
struct Range {
  static constexpr int kSamples = 65;      // height samples per side
  static constexpr float kCell = 60;       // metres between samples: a 3.84 km square
  static constexpr float kOrigin = -1920;  // its corner, on x and z
  std::vector<float> heights;
  Block runway{{0, 0.05f, 0}, {20, 0.1f, 2000}};
  Block water{{200, -0.45f, 1100}, {160, 1, 300}};
  std::vector<Block> buildings;
  std::vector<Block> gates;    // box triggers
  std::vector<Vector3> rings;  // sphere triggers, radius 8

  Range() {
    heights.resize(kSamples * kSamples);
    for (int r = 0; r < kSamples; ++r)
      for (int c = 0; c < kSamples; ++c) {
        float x = kOrigin + static_cast<float>(c) * kCell,
              z = kOrigin + static_cast<float>(r) * kCell;
        // Flat around the airfield, hills beyond.
        float d = std::max(std::abs(x) - 300, 0.f) + std::max(std::abs(z) - 1300, 0.f);
        // The bracket stays between 0 and 2 and d is never negative, so no sample lies below zero.
        // At the corner x = z = -1920, d is 1620 + 620 = 2240, which allows a height of up to 224
        // m.
        float hill = d * 0.05f * (1 + std::sin(x * 0.004f) * std::cos(z * 0.003f));
        // Row-major order: rows run along z and columns along x. Both height field builds read the
        // samples in this layout.
        heights[static_cast<size_t>(r * kSamples + c)] = hill;
      }
    // Buildings alternate between the two sides of the runway, 36 m apart along z from -900 to
    // 864, all on the flat part. For i = 8 the side is -1, x is -(60 + 3 * 25) = -135, z is -612
    // and the height is 15. Centring at h / 2 puts the base at ground level.
    for (int i = 0; i < 50; ++i) {
      float side = i % 2 ? 1.f : -1.f;
      float along = -900 + 36 * static_cast<float>(i);
      float h = 10 + static_cast<float>(i % 7) * 5;
      buildings.push_back(
          {{side * (60 + static_cast<float>(i % 5) * 25), h / 2, along}, {14, h, 14}});
    }
    // Gates stand on the 400 m circle at 60 m height, the path of the flying case, so the trigger
    // scan has overlaps to find. They are about 157 m apart, or some 157 steps at 50 m/s. The
    // first one surrounds the flying start point.
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * 6.2831853f / 16;
      gates.push_back({{400 * std::cos(a), 60, 400 * std::sin(a)}, {30, 30, 3}});
    }
    for (int i = 0; i < 4; ++i)
      rings.push_back({-300.f + 200 * static_cast<float>(i), 40, -500});
  }
};

// The aircraft: fuselage, wing, tail on a collider child; three wheels.
const Block kAircraftBoxes[] = {{{0, 0, 0}, {0.8f, 0.6f, 4}},
                                {{0, 0, 0.2f}, {6, 0.1f, 1}},
                                {{0, 0.4f, -1.8f}, {2, 0.08f, 0.6f}}};
// With the suspension and radius below, a wheel ray is 0.45 m long and ends 1.05 m under the
// body's origin when the aircraft is level.
const Vector3 kWheelMounts[] = {{0, -0.6f, 1.5f}, {-1, -0.6f, -0.5f}, {1, -0.6f, -0.5f}};
constexpr float kWheelRadius = 0.25f, kSuspension = 0.2f, kSpring = 200, kDamper = 20;

// How the aircraft moves: a level circle of 400 m at 50 m/s and 60 m high, or a slow roll
// along the runway.
struct Motion {
  bool rolling;
  // The runway's top is at 0.1, so a rolling start at 1.05 puts the mounts at 0.45 and the ground
  // 0.35 down the ray. The springs begin 0.1 m compressed, with all three wheels in contact.
  Vector3 start() const { return rolling ? Vector3{0, 1.05f, -800} : Vector3{400, 60, 0}; }
  Vector3 startVelocity() const { return rolling ? Vector3{0, 0, 3} : Vector3{0, 0, 50}; }
  // The force that keeps the aircraft on its path, given where it is and how fast it goes.
  Vector3 force(Vector3 position, Vector3 velocity) const {
    if (rolling) return {0, 0, 0.2f};
    // The centripetal force is speed squared over the radius, and a mass of 1 is assumed: 50 * 50
    // / 400 = 6.25 towards the z = x = 0 axis. The upward kGravity cancels the weight. A different
    // mass in either build would need this force scaled.
    Vector3 inward = Vector3{-position.x, 0, -position.z}.normalized();
    float speed2 = velocity.x * velocity.x + velocity.z * velocity.z;
    return inward * (speed2 / 400) + Vector3{0, kGravity, 0};
  }
  // The runway ends at z = 1000, so a rolling aircraft goes back to -800 well before it runs out.
  // The flying case never resets.
  bool needsReset(Vector3 position) const { return rolling && position.z > 800; }
};

// ---------------------------------------------------------------------------------------------
// Through the engine.

struct EngineRange {
  engine::Engine engine;
  // Both pointers refer to objects reached through the engine member and are filled in by the
  // constructor.
  engine::PhysicsWorld* world = nullptr;
  engine::RigidBody* body = nullptr;
  Motion motion;

  explicit EngineRange(Motion m) : motion(m) {
    engine.log().setSinks({});
    Range range;
    world = &engine::PhysicsWorld::of(engine.scene());
    auto& ground = engine.createObject("Ground");
    // The engine's height field is placed by its corner, whereas Bullet's is placed by its centre;
    // BareRange has to shift for that.
    ground.transform().setPosition({Range::kOrigin, 0, Range::kOrigin});
    auto& field = ground.addComponent<engine::HeightFieldCollider>();
    field.setCellSize(Range::kCell);
    field.setHeights(Range::kSamples, Range::kSamples, range.heights);
    auto block = [&](const char* name, const Block& b, bool trigger) {
      auto& o = engine.createObject(name);
      o.setTag(name);
      o.transform().setPosition(b.center);
      auto& c = o.addComponent<engine::BoxCollider>();
      c.setSize(b.size);
      c.setTrigger(trigger);
    };
    block("Runway", range.runway, false);
    block("Water", range.water, false);
    for (auto& b : range.buildings)
      block("Building", b, false);
    for (auto& g : range.gates)
      block("Checkpoint", g, true);
    for (auto& r : range.rings) {
      auto& o = engine.createObject("Ring");
      o.setTag("Target");
      o.transform().setPosition(r);
      auto& s = o.addComponent<engine::SphereCollider>();
      s.setRadius(8);
      s.setTrigger(true);
    }

    auto& plane = engine.createObject("Aircraft");
    plane.setTag("Player");
    plane.transform().setPosition(motion.start());
    auto& colliders = plane.createChild("ColliderObject");
    for (const Block& b : kAircraftBoxes) {
      auto& part = colliders.createChild("Part");
      part.transform().setLocalPosition(b.center);
      part.addComponent<engine::BoxCollider>().setSize(b.size);
    }
    for (Vector3 mount : kWheelMounts) {
      auto& w = plane.createChild("Wheel");
      w.transform().setLocalPosition(mount);
      auto& wheel = w.addComponent<engine::WheelCollider>();
      wheel.setRadius(kWheelRadius);
      wheel.setSuspensionDistance(kSuspension);
      wheel.setSpring(kSpring);
      wheel.setDamper(kDamper);
    }
    body = &plane.addComponent<engine::RigidBody>();
    // Must stay 1 to match Motion::force and the mass given to the bare body.
    body->setMass(1);
    // The same coefficient is written out as 0.01f in the drag law of BareRange::step; change both
    // together.
    body->setDrag(0.01f);
    body->setVelocity(motion.startVelocity());
  }

  // Sum of the altitude ray distances, compared with the bare world's sum at the end of an
  // interleaved run.
  float heightSum = 0;

  void step() {
    Vector3 p = body->position();
    if (motion.needsReset(p)) body->setPosition(motion.start());
    body->addForce(motion.force(p, body->velocity()));
    body->addTorque({0, 0.001f, 0});
    // Starting 10 m below the origin keeps the ray clear of the aircraft's own boxes, the lowest
    // of which reaches 0.3 m down in level flight.
    auto altitude = world->raycast(p - Vector3{0, 10, 0}, {0, -1, 0});
    if (altitude) heightSum += altitude->distance;
    world->fixedStep(kStep);
  }
};

// ---------------------------------------------------------------------------------------------
// The same with bare Bullet: static objects asleep, static bounds not refreshed, triggers as
// contact-free objects asleep in their own filter group, found through the contact manifolds.

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

// The Bullet height field and the ray grid point into `heights`, and the ray shape points to
// `grid`. The object must therefore stay where it was constructed; a copy or move would leave
// those pointers aimed at the old one.
struct BareRange {
  bench::BareWorld bare{{0, -kGravity, 0}};
  std::vector<float> heights;
  engine::detail::HeightGrid grid;
  bench::ExactRays rays;
  float heightSum = 0;
  btCompoundShape* compound = nullptr;
  btRigidBody* body = nullptr;
  Motion motion;
  int triggersTouched = 0;

  explicit BareRange(Motion m) : motion(m) {
    Range range;
    heights = range.heights;
    float low = 0, high = 0;
    for (float h : heights)
      low = std::min(low, h), high = std::max(high, h);
    auto field = std::make_unique<btHeightfieldTerrainShape>(Range::kSamples, Range::kSamples,
                                                             heights.data(), low, high, 1, false);
    // Bullet spaces the samples one unit apart, so x and z are scaled by the cell size while the
    // heights stay in metres.
    field->setLocalScaling({Range::kCell, 1, Range::kCell});
    float half = 0.5f * (Range::kSamples - 1) * Range::kCell;
    grid = {heights.data(), Range::kSamples, Range::kSamples, Range::kCell, 1, Range::kCell};
    engine::detail::WorldShape ground;
    ground.kind = engine::ColliderShape::HeightField;
    ground.pose = {{Range::kOrigin, 0, Range::kOrigin}, engine::Quaternion::identity()};
    ground.grid = &grid;
    // Bullet centres a height field on its bounds, also vertically. Half the side is 0.5 * 64 * 60
    // = 1920, which brings x and z to 0, and the midpoint of low and high puts the samples back at
    // their true heights.
    addStatic(std::move(field), {Range::kOrigin + half, 0.5f * (low + high), Range::kOrigin + half},
              false);
    // Relies on addStatic having just appended the object, so the ray shape must be registered
    // before another static is added.
    rays.addPlaced(*bare.statics.back(), {ground});
    auto box = [&](const Block& b, bool trigger) {
      auto shape = std::make_unique<btBoxShape>(bt(b.size * 0.5f));
      // Caps the margin at a quarter of the thinnest side, so that it cannot swallow a thin box:
      // the 0.1 m runway gets 0.025 in place of 0.04.
      shape->setMargin(std::min(0.04f, 0.25f * std::min({b.size.x, b.size.y, b.size.z})));
      addStatic(std::move(shape), b.center, trigger);
      rays.add(*bare.statics.back(), {bench::boxShape(b.size * 0.5f)});
    };
    box(range.runway, false);
    box(range.water, false);
    for (auto& b : range.buildings)
      box(b, false);
    for (auto& g : range.gates)
      box(g, true);
    for (auto& r : range.rings)
      addStatic(std::make_unique<btSphereShape>(8.f), r, true);

    // Passing false leaves out the compound's internal bounding tree, which three children hardly
    // need.
    compound = &bare.own(std::make_unique<btCompoundShape>(false));
    std::vector<bench::ExactRays::Shape> parts;
    for (const Block& b : kAircraftBoxes) {
      parts.push_back(bench::boxShape(b.size * 0.5f, b.center));
      auto shape = std::make_unique<btBoxShape>(bt(b.size * 0.5f));
      shape->setMargin(std::min(0.04f, 0.25f * std::min({b.size.x, b.size.y, b.size.z})));
      // The compound keeps a plain pointer to its child, so `bare` has to own the shape.
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(b.center)),
                              &bare.own(std::move(shape)));
    }
    btVector3 inertia;
    compound->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound, inertia);
    auto made = std::make_unique<btRigidBody>(info);
    made->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(motion.start())));
    made->setLinearVelocity(bt(motion.startVelocity()));
    // Clears the flags Bullet sets by default, which switches off its gyroscopic force.
    made->setFlags(0);
    body = &bare.addBody(std::move(made));
    rays.add(*body, std::move(parts));
  }

  void addStatic(std::unique_ptr<btCollisionShape> shape, Vector3 at, bool trigger) {
    btCollisionShape& kept = bare.own(std::move(shape));
    bare.addStatic(kept, btTransform(btQuaternion::getIdentity(), bt(at)), trigger);
  }

  void step() {
    btTransform t = body->getWorldTransform();
    btVector3 p = t.getOrigin();
    if (motion.needsReset({p.x(), p.y(), p.z()})) {
      // Moves the origin alone; orientation and velocity carry over. p is read again so that the
      // rays below start from the new place.
      t.setOrigin(bt(motion.start()));
      body->setWorldTransform(t);
      p = t.getOrigin();
    }
    btVector3 v = body->getLinearVelocity();
    btVector3 force = bt(motion.force({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}));

    // Altitude ray.
    engine::detail::RayResult altitude;
    if (rays.cast(bare.broadphase, {p.x(), p.y() - 10, p.z()}, {0, -1, 0},
                  std::numeric_limits<float>::infinity(), nullptr, altitude))
      heightSum += altitude.distance;

    // Wheels: an implicit spring-damper along the ground normal and a side-grip impulse, like
    // any ray-cast vehicle.
    btMatrix3x3 basis = t.getBasis();
    btVector3 up = basis.getColumn(1), forward = basis.getColumn(2);
    float length = kSuspension + kWheelRadius;
    struct WheelRay {
      btVector3 from;
      engine::detail::RayResult hit;
    };
    WheelRay hits[3];
    int grounded = 0;
    for (const Vector3& mount : kWheelMounts) {
      // A miss leaves `grounded` unchanged, so the next wheel reuses the slot and the hits end up
      // packed at the front. Three mounts at most fill the three slots.
      WheelRay& ray = hits[grounded];
      ray.from = t * bt(mount);
      if (rays.cast(bare.broadphase, {ray.from.x(), ray.from.y(), ray.from.z()},
                    {-up.x(), -up.y(), -up.z()}, length, body, ray.hit))
        ++grounded;
    }
    for (int i = 0; i < grounded; ++i) {
      const WheelRay& ray = hits[i];
      btVector3 n = bt(ray.hit.normal);
      btVector3 arm = ray.from - up * ray.hit.distance - p;
      btVector3 at = body->getVelocityInLocalPoint(arm);
      btVector3 rn = arm.cross(n);
      // The effective mass the contact feels along the normal, including the body's rotation,
      // split over the wheels on the ground. Without the rotation term, a mass of 1 on three
      // wheels gives 1/3.
      float share = 1 / ((body->getInvMass() + rn.dot(body->getInvInertiaTensorWorld() * rn)) *
                         static_cast<float>(grounded));
      float compression = length - ray.hit.distance;
      // Solves the spring and damper for the speed at the end of the step, which keeps stiff
      // springs stable. Here kdc is 200 * 0.02 + 20 = 24. With 0.1 m compression, no vertical
      // speed and a share of 1/3, the load is 20 / (1 + 24 * 0.02 * 3), about 8.2. The clamp at
      // zero stops the ground from pulling the wheel down.
      float kdc = kSpring * kStep + kDamper;
      float load =
          std::max(0.f, (kSpring * compression - kdc * at.dot(n)) / (1 + kdc * kStep / share));
      btVector3 side = n.cross(forward);
      // The force that would cancel the sideways speed within one step. At 0.3 m/s and a share of
      // 1/3 it is 5 per wheel, and three wheels over 0.02 s take off 0.3 m/s.
      btVector3 grip = -side * (at.dot(side) * share / kStep);
      btVector3 roll = -forward * (0.01f * load);
      // Forces are only accumulated here, so the velocity read by the next wheel is not yet
      // affected by this one.
      body->applyForce(n * load + grip + roll, arm);
    }

    // Drag law on the velocity, then force and torque for this step.
    float k = 1 / (1 + 0.01f * kStep);
    // Scaling velocity, central force and gravity by the same k, about 0.9998, equals applying
    // drag after they have acted: (v + a * dt) * k. It comes after the wheel loop, which works
    // with the undamped velocity.
    body->setLinearVelocity(body->getLinearVelocity() * k);
    body->applyCentralForce(force * k);
    body->applyTorque(btVector3(0, 0.001f, 0));
    body->setGravity(btVector3(0, -kGravity, 0) * k);
    // Zero substeps makes Bullet advance by exactly the given time in a single step, with no
    // accumulator or interpolation.
    bare.world.stepSimulation(kStep, 0, kStep);

    triggersTouched = bench::touchedTriggers(bare.dispatcher, *body);
    benchmark::DoNotOptimize(&triggersTouched);
    benchmark::DoNotOptimize(&heightSum);
  }
};

// Works with either world, needing a constructor from Motion and a step(). The allocation count is
// read after the 500 warm-up steps, so setup and first-use buffers stay out of the figure.
template <class World>
void runSteps(benchmark::State& state, bool rolling) {
  World w(Motion{rolling});
  for (int i = 0; i < 500; ++i)
    w.step();  // every pair and buffer met once
  int64_t before = allocations();
  int64_t steps = 0;
  for (auto _ : state) {
    w.step();
    ++steps;
  }
  // The lower bound of 1 avoids dividing by zero if the loop did not run.
  state.counters["allocs/step"] = static_cast<double>(allocations() - before) /
                                  static_cast<double>(std::max<int64_t>(steps, 1));
}

void OursFlying(benchmark::State& s) {
  runSteps<EngineRange>(s, false);
}
void BareFlying(benchmark::State& s) {
  runSteps<BareRange>(s, false);
}
void OursRolling(benchmark::State& s) {
  runSteps<EngineRange>(s, true);
}
void BareRolling(benchmark::State& s) {
  runSteps<BareRange>(s, true);
}

template <class World>
struct Stepping {
  World world;
  void run(int steps) {
    for (int i = 0; i < steps; ++i)
      world.step();
  }
};

void interleaved(benchmark::State& state, bool rolling) {
  // Aggregate initialisation from a temporary builds the world in place under C++17, without a
  // move. BareRange depends on this for its internal pointers.
  Stepping<EngineRange> ours{EngineRange(Motion{rolling})};
  Stepping<BareRange> bare{BareRange(Motion{rolling})};
  // Both sides take the same number of steps, warm-up included, so their height sums can be
  // compared: by default 103 rounds of 100 steps. The check below allows a relative difference of
  // one in a thousand.
  bench::runPair(
      state, [&](int steps) { ours.run(steps); }, [&](int steps) { bare.run(steps); });
  // Both must have flown over the same ground.
  if (std::abs(ours.world.heightSum - bare.world.heightSum) >
      1e-3f * std::abs(bare.world.heightSum))
    state.SkipWithError("our altitude rays and the bare ones met different ground");
}
void Flying(benchmark::State& s) {
  interleaved(s, false);
}
void Rolling(benchmark::State& s) {
  interleaved(s, true);
}

BENCHMARK(OursFlying)->MinTime(2);
BENCHMARK(BareFlying)->MinTime(2);
BENCHMARK(OursRolling)->MinTime(2);
BENCHMARK(BareRolling)->MinTime(2);
// One iteration already holds all the rounds, and the time shown is that of the counted rounds for
// both sides together.
BENCHMARK(Flying)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Rolling)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
