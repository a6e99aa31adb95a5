// One fixed step of the flight range with the trainer in level flight at the circuit height:
//
// - GameStep: the game's step as the engine runs it: the flight input reads the controls and
//   calls the flight model's Move (angles, thrust, lift, drag, velocity alignment, torque, the
//   altitude ray), then the physics world steps (wheel rays, forces, one Bullet step, poses back
//   to the objects, contacts to the components).
// - BareStep: the same world and the same flight model written directly against Bullet, with
//   Bullet's best settings: static bounds not refreshed every step, the runway zone a trigger
//   asleep in a filter group of its own, found through the contact manifolds, and rays cast
//   exactly through the broadphase as the engine casts them (bench/ExactRays.h).
// - LabStep: the two interleaved in one process (bench/Interleave.h); `ratio` is ours over bare.
// - GameFrame: a whole headless frame holding one step (the autopilot, the HUD stand-in, the
//   sounds and the frame's other callbacks on top of GameStep), for scale.
//
// The aircraft is put back at its start every 500 steps, so that every measured step is one of
// level flight; GameStep and BareStep do it outside the timing, LabStep inside it on both sides.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BareBullet.h"
#include "bench/ExactRays.h"
#include "bench/Interleave.h"
#include "content/AircraftData.h"
#include "content/lab/FlightRange.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"
#include "game/flight/Autopilot.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kResetEvery = 500;
const Vector3 kStart{0, 100, -300};
const Vector3 kStartVelocity{0, 0, 40};

const content::AircraftData& trainer() {
  static const content::AircraftData data = [] {
    auto load = content::AircraftData::load(content::AircraftData::defaultFile());
    if (!load.ok()) throw std::runtime_error(load.error);
    return load.aircraft.front();
  }();
  return data;
}

// ---------------------------------------------------------------------------------------------
// The lab world, through the engine.

struct LabWorld {
  engine::Engine engine{{.fixedStep = kStep}};
  content::FlightRange range;
  engine::RigidBody* body = nullptr;
  game::AeroplaneUserControl4Axis* input = nullptr;
  engine::PhysicsWorld* world = nullptr;

  LabWorld() {
    engine.log().setSinks({});
    range = content::FlightRange::load(engine, trainer(), /*circuit=*/false);
    body = range.aircraftObject->getComponent<engine::RigidBody>();
    input = range.aircraftObject->getComponent<game::AeroplaneUserControl4Axis>();
    world = &engine::PhysicsWorld::of(engine.scene());
    restart();
    range.autopilot->flyTo({0, 0, 1e6f}, 100);
    // The autopilot trims the aircraft for level flight; its controls then stay where it left
    // them while single steps are measured.
    for (int i = 0; i < 60 * 30; ++i)
      engine.tick(1.0 / 60);
  }

  void restart() {
    body->setPosition(kStart);
    body->setRotation(engine::Quaternion::identity());
    body->setVelocity(kStartVelocity);
    body->setAngularVelocity({});
  }

  void step() {
    engine.guard(*input, "onFixedStep", [&] { input->onFixedStep(); });
    world->fixedStep(kStep);
  }
  float height() const { return body->position().y; }
  Vector3 position() const { return body->position(); }
  float speed() const { return body->velocity().magnitude(); }
};

// ---------------------------------------------------------------------------------------------
// The same world and flight model on bare Bullet.

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

btVector3 normalizedOrZero(const btVector3& v) {
  float length = v.length();
  return length > 1e-5f ? v / length : btVector3(0, 0, 0);
}

// The rotation whose forward (local z) is `forward` and whose up leans on `up`, in the game's
// frame (right = up × forward).
btQuaternion lookRotation(const btVector3& forward, const btVector3& up) {
  btVector3 z = normalizedOrZero(forward);
  if (z.isZero()) return btQuaternion::getIdentity();
  btVector3 x = normalizedOrZero(up.cross(z));
  if (x.isZero()) x = btVector3(1, 0, 0);
  btVector3 y = z.cross(x);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  basis.getRotation(q);
  return q;
}

struct BareFlight {
  bench::BareWorld bare{{0, -9.81f, 0}};
  btCompoundShape* compound = nullptr;
  btRigidBody* body = nullptr;
  std::vector<btVector3> wheelMounts;
  std::vector<float> wheelReach;
  bench::ExactRays rays;

  // The flight model's tuning and state.
  content::AircraftData data = trainer();
  float throttle = 0.6f;
  float aeroFactor = 1;
  float rollAngle = 0, pitchAngle = 0, altitude = 0;
  // Stick and throttle as the autopilot leaves them in level flight.
  float stickX = 0, stickY = 0, yaw = 0, throttleInput = 0;
  int triggersTouched = 0;
  int wheelsOnGround = 0;

  BareFlight() {
    content::FlightRangeLayout layout;
    addStatic(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f), {}, false,
              bench::planeShape());
    addBox({layout.runwayWidth, 0.2f, layout.runwayLength}, layout.runwayCentre, false);
    addBox({layout.runwayWidth, 6, layout.runwayLength}, layout.runwayCentre + Vector3{0, 3, 0},
           true);
    addBox({layout.waterSize.x, 2, layout.waterSize.z}, layout.waterCentre + Vector3{0, -0.95f, 0},
           false);

    // The lab's airframe.
    struct Part {
      Vector3 centre, size;
    };
    const Part airframe[] = {{{0, 0, 0}, {1.2f, 1.2f, 7}},
                             {{0, 0.5f, 0.6f}, {9, 0.2f, 1.6f}},
                             {{0, 0.3f, -3.1f}, {3, 0.15f, 0.9f}},
                             {{0, 1, -3.1f}, {0.15f, 1.2f, 0.9f}}};
    compound = &bare.own(std::make_unique<btCompoundShape>(false));
    std::vector<bench::ExactRays::Shape> parts;
    for (const Part& part : airframe) {
      parts.push_back(bench::boxShape(part.size * 0.5f, part.centre));
      auto shape = std::make_unique<btBoxShape>(bt(part.size * 0.5f));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(part.centre)),
                              &bare.own(std::move(shape)));
    }
    btVector3 inertia;
    compound->calculateLocalInertia(data.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(data.mass, nullptr, compound, inertia);
    info.m_linearDamping = info.m_angularDamping = 0;
    auto made = std::make_unique<btRigidBody>(info);
    made->setFlags(0);
    body = &bare.addBody(std::move(made));
    rays.add(*body, std::move(parts));
    for (const content::WheelData& wheel : data.wheels) {
      wheelMounts.push_back(bt(wheel.position));
      wheelReach.push_back(wheel.suspensionDistance + wheel.radius);
    }
    restart();
  }
  void addBox(Vector3 size, Vector3 at, bool trigger) {
    addStatic(std::make_unique<btBoxShape>(bt(size * 0.5f)), at, trigger,
              bench::boxShape(size * 0.5f));
  }

  void addStatic(std::unique_ptr<btCollisionShape> shape, Vector3 at, bool trigger,
                 bench::ExactRays::Shape exact) {
    btCollisionShape& kept = bare.own(std::move(shape));
    rays.add(bare.addStatic(kept, btTransform(btQuaternion::getIdentity(), bt(at)), trigger),
             {exact});
  }

  float height() const { return body->getWorldTransform().getOrigin().y(); }
  Vector3 position() const {
    const btVector3& p = body->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }
  float speed() const { return body->getLinearVelocity().length(); }

  void restart() {
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(kStart)));
    body->setLinearVelocity(bt(kStartVelocity));
    body->setAngularVelocity({0, 0, 0});
  }

  void step() {
    const float dt = kStep;
    btTransform t = body->getWorldTransform();
    btMatrix3x3 basis = t.getBasis();
    btVector3 right = basis.getColumn(0), up = basis.getColumn(1), forward = basis.getColumn(2);
    btVector3 p = t.getOrigin();

    // The flight input: the stick names a bank and pitch; the model gets the angle error.
    float roll = std::clamp(stickX * data.maxRollAngle * SIMD_RADS_PER_DEG - rollAngle, -1.f, 1.f);
    float pitch =
        std::clamp(stickY * data.maxPitchAngle * SIMD_RADS_PER_DEG - pitchAngle, -1.f, 1.f);

    // Angles.
    btVector3 flatForward(forward.x(), 0, forward.z());
    if (flatForward.length2() > 0) {
      flatForward = normalizedOrZero(flatForward);
      btVector3 localForward = basis.transpose() * flatForward;
      pitchAngle = std::atan2(localForward.y(), localForward.z());
      btVector3 flatRight = btVector3(0, 1, 0).cross(flatForward);
      btVector3 localRight = basis.transpose() * flatRight;
      rollAngle = std::atan2(localRight.y(), localRight.x());
    }
    float bankedTurn = std::sin(rollAngle);

    // Speed, throttle, drag.
    btVector3 velocity = body->getLinearVelocity();
    float forwardSpeed = std::max(0.f, velocity.dot(forward));
    throttle = clamp01(throttle + throttleInput * dt * data.m_ThrottleChangeSpeed);
    float enginePower = throttle * data.m_MaxEnginePower;
    float drag = data.drag + velocity.length() * data.m_DragIncreaseFactor;
    float angularDrag = data.angularDrag * forwardSpeed;

    // Velocity and nose align.
    if (velocity.length() > 0) {
      float alignment = forward.dot(normalizedOrZero(velocity));
      aeroFactor = alignment * alignment;
      btVector3 aligned =
          velocity.lerp(forward * forwardSpeed,
                        clamp01(forwardSpeed * aeroFactor * data.m_AerodynamicEffect * dt));
      body->setLinearVelocity(aligned);
      btQuaternion rotation =
          t.getRotation().slerp(lookRotation(aligned, up), clamp01(data.m_AerodynamicEffect * dt));
      t.setRotation(rotation);
      body->setWorldTransform(t);
      velocity = aligned;
    }

    // Thrust, lift, torque.
    btVector3 lift = normalizedOrZero(velocity.cross(right));
    float zeroLift = clamp01((data.m_ZeroLiftSpeed - forwardSpeed) / data.m_ZeroLiftSpeed);
    float liftPower = forwardSpeed * forwardSpeed * data.m_Lift * zeroLift * aeroFactor;
    btVector3 force = forward * enginePower + lift * liftPower;
    btVector3 torque =
        (right * (pitch * data.m_PitchEffect) + up * (yaw * data.m_YawEffect) -
         forward * (roll * data.m_RollEffect) + up * (bankedTurn * data.m_BankedTurnEffect)) *
        (forwardSpeed * aeroFactor);

    // Altitude ray, starting under the aircraft.
    engine::detail::RayResult hit;
    altitude = rays.cast(bare.broadphase, {p.x(), p.y() - 10, p.z()}, {0, -1, 0},
                         std::numeric_limits<float>::infinity(), nullptr, hit)
                   ? hit.distance + 10
                   : p.y();
    benchmark::DoNotOptimize(&altitude);

    // Wheel rays (nothing to meet in flight, but they are cast every step).
    btVector3 down = -t.getBasis().getColumn(1);
    for (size_t i = 0; i < wheelMounts.size(); ++i) {
      btVector3 from = t * wheelMounts[i];
      engine::detail::RayResult wheel;
      if (rays.cast(bare.broadphase, {from.x(), from.y(), from.z()}, {down.x(), down.y(), down.z()},
                    wheelReach[i], body, wheel))
        ++wheelsOnGround;
    }
    benchmark::DoNotOptimize(&wheelsOnGround);

    // The drag law on both velocities, then force and torque for this step.
    float k = 1 / (1 + drag * dt);
    float ka = 1 / (1 + angularDrag * dt);
    body->setLinearVelocity(body->getLinearVelocity() * k);
    body->setAngularVelocity(body->getAngularVelocity() * ka);
    body->applyCentralForce(force * k);
    body->applyTorque(torque * ka);
    body->setGravity(btVector3(0, -9.81f, 0) * k);
    bare.world.stepSimulation(dt, 0, dt);

    triggersTouched = bench::touchedTriggers(bare.dispatcher, *body);
    benchmark::DoNotOptimize(&triggersTouched);
  }
};

template <class World>
void runSteps(benchmark::State& state) {
  World w;
  // Every pair and buffer is met once; where the stretch of level flight ends shows that it was
  // one.
  for (int i = 0; i < kResetEvery; ++i)
    w.step();
  double height = w.height(), speed = w.speed();
  w.restart();
  int sinceRestart = 0;
  for (auto _ : state) {
    w.step();
    if (++sinceRestart == kResetEvery) {
      state.PauseTiming();
      w.restart();
      sinceRestart = 0;
      state.ResumeTiming();
    }
  }
  state.counters["height_after"] = height;
  state.counters["speed_after"] = speed;
}

void GameStep(benchmark::State& state) {
  runSteps<LabWorld>(state);
}
void BareStep(benchmark::State& state) {
  runSteps<BareFlight>(state);
}

// Both worlds, each put back at its start every 500 steps, in interleaved slices.
template <class World>
struct Restarting {
  World world;
  int sinceRestart = 0;
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      if (++sinceRestart > kResetEvery) world.restart(), sinceRestart = 1;
      world.step();
    }
  }
};

void LabStep(benchmark::State& state) {
  Restarting<LabWorld> ours;
  Restarting<BareFlight> bare;
  ours.world.restart();
  bench::runPair(
      state, [&](int steps) { ours.run(steps); }, [&](int steps) { bare.run(steps); });
}

// A frame with exactly one step in it; the autopilot flies, so nothing needs putting back.
void GameFrame(benchmark::State& state) {
  LabWorld w;
  for (auto _ : state)
    w.engine.tick(kStep);
}

BENCHMARK(GameStep)->MinTime(2);
BENCHMARK(BareStep)->MinTime(2);
BENCHMARK(GameFrame)->MinTime(2);
BENCHMARK(LabStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
