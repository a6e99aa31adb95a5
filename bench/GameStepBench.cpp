// One fixed step of the shipped "Game" scene in flight, beside the same world on bare Bullet:
// mission 3 under the mission pilot, well into the longest leg of its path.
//
// - Ours: the fixed step as the engine takes it: the flight input reads the controls and calls
//   the flight model's Move (angles, throttle, drag, velocity alignment, lift, torque, the
//   altitude ray), then the physics world steps (wheel rays, forces, one Bullet step, poses back
//   to the objects, contacts to the components).
// - Bare: every static collider of the scene as it stands, solid or trigger, copied into a bare
//   Bullet world at its best (bench/README.md), the aircraft's colliders as one compound with
//   the engine's mass, and the same flight model with the same controls written against Bullet,
//   its rays cast exactly through the broadphase (bench/ExactRays.h).
//
// The pilot flies until the aircraft has settled on the leg; from there the controls stay where
// it left them and both worlds fly from the same state, put back to it every 500 steps (10 s,
// well short of the leg's end). Before the pair is timed both fly 500 steps side by side:
// `divergence_m` is the largest distance between the two aircraft over them, `climb_m` how far
// ours climbed or sank meanwhile (for scale). `statics` and `bodies` count what ours simulates.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "apps/fernflight/HeadlessHost.h"
#include "bench/BareBullet.h"
#include "bench/ExactRays.h"
#include "bench/GameRun.h"
#include "bench/Interleave.h"
#include "content/game/MissionPilot.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::detail::Pose;
using engine::detail::WorldShape;

constexpr int kCityTour = 3;
constexpr float kStep = app::HeadlessHost::kPhysicsStep;
constexpr int kResetEvery = 500;
// Game seconds on the leg before the state is taken: the pilot's turn onto it is over by then.
constexpr double kSettleSeconds = 8;
constexpr double kMissionLimit = 1200;
// The altitude ray starts this far under the aircraft, as the flight model's does.
constexpr float kAltitudeRayOffset = 10;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
btTransform bt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     bt(p.position));
}
Vector3 ours(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quaternion ours(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

Vector3 worldScale(const engine::SceneObject& object) {
  Vector3 s = object.transform().localScale();
  for (const engine::SceneObject* p = object.parent(); p; p = p->parent())
    s = engine::scale(s, p->transform().localScale());
  return s;
}

// The checkpoint that ends the longest leg of the mission's path.
int longestLegEnd(int mission) {
  const content::LevelData* level = bench::data().levels.find(mission);
  if (!level || level->checkpoints.size() < 2) throw std::runtime_error("mission 3 has no path");
  int best = 1;
  float longest = 0;
  for (size_t i = 1; i < level->checkpoints.size(); ++i) {
    float d = engine::distance(level->checkpoints[i - 1].position, level->checkpoints[i].position);
    if (d > longest) longest = d, best = static_cast<int>(i);
  }
  return best;
}

struct Start {
  Vector3 position, velocity, angularVelocity;
  Quaternion rotation;
};

// What the flight input reads, as the pilot left it.
struct Controls {
  float roll = 0, pitch = 0, yaw = 0, throttle = 0;
  bool airBrakes = false;
};

// ---------------------------------------------------------------------------------------------
// The scene, through the engine.

struct OursGame {
  bench::GameRun run{kCityTour};
  std::unique_ptr<app::HeadlessHost> host;
  game::AeroplaneController* plane = nullptr;
  game::AeroplaneUserControl4Axis* input = nullptr;
  engine::RigidBody* body = nullptr;
  engine::PhysicsWorld* world = nullptr;
  Start start;
  Controls controls;
  int sinceReset = 0;

  OursGame() {
    run.engine.loadSceneNow(content::GameScene::kSceneName);
    host = std::make_unique<app::HeadlessHost>(run.engine);
    int legEnd = longestLegEnd(kCityTour);
    double opened = -1;
    host->runUntil(
        [&] {
          if (run.ended()) return true;
          const content::MissionPilot* pilot = run.scene->pilot.get();
          double now = run.engine.time().time();
          if (opened < 0 && pilot && pilot->target() >= legEnd) opened = now;
          return opened >= 0 && now - opened >= kSettleSeconds;
        },
        kMissionLimit);
    if (opened < 0 || run.ended())
      throw std::runtime_error("the pilot did not reach the long leg of mission 3");
    plane = run.scene->plane.get();
    body = plane->m_Rigidbody.get();
    input = plane->object().getComponent<game::AeroplaneUserControl4Axis>();
    world = &engine::PhysicsWorld::of(run.engine.scene());
    start = {body->position(), body->velocity(), body->angularVelocity(), body->rotation()};
    controls = readControls();
  }

  Controls readControls() const {
    engine::VirtualInput& in = engine::input();
    Controls c;
    int scheme = game::GameData::GetDefaultControls();
    if (scheme == 0 || scheme == 1) {
      c.roll = in.axis("Mouse X");
      c.pitch = in.axis("Mouse Y");
    } else if (scheme == 2 && engine::OnScreenJoystick::Agent) {
      c.roll = engine::OnScreenJoystick::Agent->Horizontal();
      c.pitch = engine::OnScreenJoystick::Agent->Vertical();
    }
    c.throttle = in.axis("Vertical");
    c.airBrakes = in.button("Fire1");
    c.yaw = in.axis("Horizontal");
    return c;
  }

  void restart() {
    body->setPosition(start.position);
    body->setRotation(start.rotation);
    body->setVelocity(start.velocity);
    body->setAngularVelocity(start.angularVelocity);
    sinceReset = 0;
  }

  void step() {
    if (++sinceReset > kResetEvery) restart(), sinceReset = 1;
    run.engine.guard(*input, "onFixedStep", [&] { input->onFixedStep(); });
    world->fixedStep(kStep);
  }
  void run_(int steps) {
    for (int i = 0; i < steps; ++i)
      step();
  }
  Vector3 position() const { return body->position(); }
};

// ---------------------------------------------------------------------------------------------
// The same world and flight model on bare Bullet.

struct BareGame {
  bench::BareWorld bare;
  std::deque<std::vector<float>> heights;
  std::deque<engine::detail::HeightGrid> grids;
  btCompoundShape* compound = nullptr;
  btRigidBody* body = nullptr;
  bench::ExactRays rays;
  int statics = 0, triggers = 0;

  struct Wheel {
    Vector3 mount, up;  // in the body's frame
    float reach = 0;
  };
  std::vector<Wheel> wheels;

  // The flight model's tuning and state, taken from ours.
  game::AeroplaneTuning tuning;
  float multiplier = 1, originalDrag = 0, originalAngularDrag = 0;
  float maxRollAngle = 0, maxPitchAngle = 0;
  Controls controls;
  float throttle = 0, rollAngle = 0, pitchAngle = 0, aeroFactor = 0, altitude = 0;
  Vector3 gravity;
  bool useGravity = true;
  Start start;
  int sinceReset = 0;
  int touched = 0;

  explicit BareGame(const OursGame& game) : bare(bt(game.world->gravity())) {
    gravity = game.world->gravity();
    game.run.engine.forEachRoot([&](engine::SceneObject& root) { copyStatics(root); });
    buildAircraft(*game.plane, *game.body);

    tuning = static_cast<const game::AeroplaneTuning&>(*game.plane);
    multiplier = game.plane->m_MaxEnginePower_Multiplier;
    originalDrag = game.plane->m_OriginalDrag;
    originalAngularDrag = game.plane->m_OriginalAngularDrag;
    maxRollAngle = game.input->maxRollAngle;
    maxPitchAngle = game.input->maxPitchAngle;
    controls = game.controls;
    throttle = game.plane->Throttle();
    rollAngle = game.plane->RollAngle();
    pitchAngle = game.plane->PitchAngle();
    aeroFactor = game.plane->m_AeroFactor;
    useGravity = game.body->useGravity();
    start = game.start;
    restart();
  }
  void copyStatics(const engine::SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    std::vector<engine::Collider*> colliders;
    object.getComponents(colliders);
    for (engine::Collider* c : colliders)
      if (c->enabled() && !c->attachedBody()) addStatic(*c);
    for (size_t i = 0; i < object.childCount(); ++i)
      copyStatics(object.child(i));
  }

  // The collider's shape as the engine builds it: in Bullet, and placed for the exact rays.
  // Null for an empty height field.
  std::unique_ptr<btCollisionShape> shapeOf(const engine::Collider& c, Pose pose, WorldShape& exact,
                                            Pose& bulletPose) {
    Vector3 s = worldScale(c.object());
    exact = WorldShape{};
    exact.kind = c.shape();
    exact.pose = pose;
    bulletPose = pose;
    switch (c.shape()) {
      case engine::ColliderShape::Box: {
        Vector3 half = engine::scale(static_cast<const engine::BoxCollider&>(c).size(), s) * 0.5f;
        half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
        exact.half = half;
        auto box = std::make_unique<btBoxShape>(bt(half));
        box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
      }
      case engine::ColliderShape::Sphere: {
        float r = std::max(
            static_cast<const engine::SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z}),
            1e-4f);
        exact.radius = r;
        exact.a = exact.b = pose.position;
        return std::make_unique<btSphereShape>(r);
      }
      case engine::ColliderShape::Capsule: {
        const auto& capsule = static_cast<const engine::CapsuleCollider&>(c);
        int axis = static_cast<int>(capsule.axis());
        float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
        float across =
            axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        float r = std::max(capsule.radius() * across, 1e-4f);
        float core = std::max(capsule.height() * 0.5f * along, r) - r;
        Vector3 tip = axis == 0 ? Vector3{core, 0, 0}
                                : (axis == 1 ? Vector3{0, core, 0} : Vector3{0, 0, core});
        exact.radius = r;
        exact.a = engine::detail::apply(pose, -tip);
        exact.b = engine::detail::apply(pose, tip);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, 2 * core);
        if (axis == 1) return std::make_unique<btCapsuleShape>(r, 2 * core);
        return std::make_unique<btCapsuleShapeZ>(r, 2 * core);
      }
      case engine::ColliderShape::Plane:
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f);
      case engine::ColliderShape::HeightField: {
        const auto& field = static_cast<const engine::HeightFieldCollider&>(c);
        if (field.columns() < 2 || field.rows() < 2) return nullptr;
        auto samples = field.heights();
        heights.emplace_back(samples.begin(), samples.end());
        grids.push_back({heights.back().data(), field.columns(), field.rows(),
                         field.cellSize() * s.x, s.y, field.cellSize() * s.z});
        const engine::detail::HeightGrid& grid = grids.back();
        exact.grid = &grid;
        auto [low, high] = std::minmax_element(heights.back().begin(), heights.back().end());
        auto shape = std::make_unique<btHeightfieldTerrainShape>(
            grid.columns, grid.rows, heights.back().data(), *low, *high, 1, false);
        shape->setLocalScaling(btVector3(grid.cellX, grid.scaleY, grid.cellZ));
        // Bullet centres a height field on its bounds; the grid starts at its first sample.
        Vector3 middle{0.5f * static_cast<float>(grid.columns - 1) * grid.cellX,
                       0.5f * (*low + *high) * grid.scaleY,
                       0.5f * static_cast<float>(grid.rows - 1) * grid.cellZ};
        bulletPose.position = engine::detail::apply(pose, middle);
        return shape;
      }
    }
    return nullptr;
  }

  static Pose poseOf(const engine::Collider& c) {
    const engine::Transform& t = c.object().transform();
    Vector3 s = worldScale(c.object());
    Pose objectPose{t.position(), t.rotation()};
    return {engine::detail::apply(objectPose, engine::scale(s, c.center())), objectPose.rotation};
  }

  void addStatic(const engine::Collider& c) {
    WorldShape exact;
    Pose placed;
    auto shape = shapeOf(c, poseOf(c), exact, placed);
    if (!shape) return;
    bool trigger = c.isTrigger() && c.shape() != engine::ColliderShape::HeightField;
    btCollisionObject& object = bare.addStatic(bare.own(std::move(shape)), bt(placed), trigger);
    rays.addPlaced(object, {exact});
    ++(trigger ? triggers : statics);
  }

  void buildAircraft(const game::AeroplaneController& plane, const engine::RigidBody& rb) {
    const engine::Transform& bodyTransform = rb.object().transform();
    Pose bodyPose{bodyTransform.position(), bodyTransform.rotation()};
    Quaternion inverse = bodyPose.rotation.inverse();
    compound = &bare.own(std::make_unique<btCompoundShape>(false));
    std::vector<WorldShape> local;
    std::vector<engine::Collider*> colliders;
    plane.object().getComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) {
      if (!c->enabled() || c->attachedBody() != &rb || c->isTrigger()) continue;
      if (c->shape() == engine::ColliderShape::Plane ||
          c->shape() == engine::ColliderShape::HeightField)
        continue;
      Pose inWorld = poseOf(*c);
      Pose child{inverse * (inWorld.position - bodyPose.position),
                 (inverse * inWorld.rotation).normalized()};
      WorldShape exact;
      Pose placed;
      auto shape = shapeOf(*c, child, exact, placed);
      // Sphere and capsule ends relative to the child's own frame, placed at each ray.
      if (exact.kind == engine::ColliderShape::Sphere) exact.a = exact.b = {};
      if (exact.kind == engine::ColliderShape::Capsule) {
        Vector3 tip = child.rotation.inverse() * (exact.b - child.position);
        exact.a = -tip;
        exact.b = tip;
      }
      compound->addChildShape(bt(child), &bare.own(std::move(shape)));
      local.push_back(exact);
    }
    btVector3 inertia(1, 1, 1);
    if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(rb.mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, compound, inertia);
    info.m_linearDamping = info.m_angularDamping = 0;
    info.m_friction = 0.5f;
    auto made = std::make_unique<btRigidBody>(info);
    made->setFlags(0);
    body = &bare.addBody(std::move(made));
    rays.add(*body, std::move(local));

    std::vector<engine::WheelCollider*> found;
    plane.object().getComponentsInChildren(found);
    for (engine::WheelCollider* w : found) {
      if (!w->enabled()) continue;
      const engine::Transform& t = w->transform();
      wheels.push_back({inverse * (t.transformPoint(w->center()) - bodyPose.position),
                        inverse * t.up(), w->suspensionDistance() + w->radius()});
    }
  }

  void restart() {
    body->setWorldTransform(bt(Pose{start.position, start.rotation}));
    body->setLinearVelocity(bt(start.velocity));
    body->setAngularVelocity(bt(start.angularVelocity));
    sinceReset = 0;
  }

  void step() {
    if (++sinceReset > kResetEvery) restart(), sinceReset = 1;
    const float dt = kStep;
    btTransform t = body->getWorldTransform();
    Quaternion q = ours(t.getRotation());
    Vector3 p = ours(t.getOrigin());

    // The flight input: the stick names a bank and pitch; the model gets the angle error.
    float roll =
        std::clamp(controls.roll * maxRollAngle * engine::kDegToRad - rollAngle, -1.f, 1.f);
    float pitch =
        std::clamp(controls.pitch * maxPitchAngle * engine::kDegToRad - pitchAngle, -1.f, 1.f);
    float yaw = std::clamp(controls.yaw, -1.f, 1.f);
    float throttleInput = std::clamp(controls.throttle, -1.f, 1.f);

    // Angles, and the auto-level of an untouched axis.
    Vector3 flatForward = q.forward();
    flatForward.y = 0;
    if (flatForward.sqrMagnitude() != 0) {
      flatForward = flatForward.normalized();
      Quaternion inv = q.inverse();
      Vector3 localForward = inv * flatForward;
      pitchAngle = std::atan2(localForward.y, localForward.z);
      Vector3 localRight = inv * engine::cross(Vector3::up(), flatForward);
      rollAngle = std::atan2(localRight.y, localRight.x);
    }
    float banked = std::sin(rollAngle);
    if (roll == 0) roll = -rollAngle * tuning.m_AutoRollLevel;
    if (pitch == 0)
      pitch = -pitchAngle * tuning.m_AutoPitchLevel -
              std::abs(banked * banked * tuning.m_AutoTurnPitch);

    // Speed, throttle, drag.
    Vector3 v = ours(body->getLinearVelocity());
    float forwardSpeed = std::max(0.f, (q.inverse() * v).z);
    throttle = engine::clamp01(throttle + throttleInput * dt * tuning.m_ThrottleChangeSpeed);
    float enginePower = throttle * tuning.m_MaxEnginePower * multiplier;
    float extraDrag = v.magnitude() * tuning.m_DragIncreaseFactor;
    float drag = controls.airBrakes ? (originalDrag + extraDrag) * tuning.m_AirBrakesEffect
                                    : originalDrag + extraDrag;
    float angularDrag = originalAngularDrag * forwardSpeed;

    // Velocity and nose align.
    if (v.magnitude() > 0) {
      float alignment = engine::dot(q.forward(), v.normalized());
      aeroFactor = alignment * alignment;
      Vector3 aligned = engine::lerp(
          v, q.forward() * forwardSpeed,
          engine::clamp01(forwardSpeed * aeroFactor * tuning.m_AerodynamicEffect * dt));
      body->setLinearVelocity(bt(aligned));
      v = aligned;
      q = engine::slerp(q, Quaternion::lookRotation(aligned, q.up()),
                        tuning.m_AerodynamicEffect * dt)
              .normalized();
      t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
      body->setWorldTransform(t);
    }

    // Thrust, lift, torque.
    Vector3 forward = q.forward(), right = q.right(), up = q.up();
    float zeroLift = engine::inverseLerp(tuning.m_ZeroLiftSpeed, 0, forwardSpeed);
    Vector3 force = forward * enginePower +
                    engine::cross(v, right).normalized() *
                        (forwardSpeed * forwardSpeed * tuning.m_Lift * zeroLift * aeroFactor);
    Vector3 torque =
        (right * (pitch * tuning.m_PitchEffect) + up * (yaw * tuning.m_YawEffect) -
         forward * (roll * tuning.m_RollEffect) + up * (banked * tuning.m_BankedTurnEffect)) *
        (forwardSpeed * aeroFactor);

    // The altitude ray, from under the aircraft.
    engine::detail::RayResult hit;
    altitude = rays.cast(bare.broadphase, p + Vector3::down() * kAltitudeRayOffset, Vector3::down(),
                         kInfinity, nullptr, hit)
                   ? hit.distance + kAltitudeRayOffset
                   : p.y;

    // The wheels' rays: nothing to meet in flight, but they are cast every step.
    Pose now{p, q};
    for (const Wheel& w : wheels) {
      engine::detail::RayResult ground;
      if (rays.cast(bare.broadphase, engine::detail::apply(now, w.mount), -(q * w.up), w.reach,
                    body, ground))
        ++touched;
    }

    // The drag law on both velocities, then force and torque for this step.
    float k = 1 / (1 + drag * dt);
    float ka = 1 / (1 + angularDrag * dt);
    body->setLinearVelocity(body->getLinearVelocity() * k);
    body->setAngularVelocity(body->getAngularVelocity() * ka);
    body->applyCentralForce(bt(force) * k);
    body->applyTorque(bt(torque) * ka);
    body->setGravity(useGravity ? bt(gravity) * k : btVector3(0, 0, 0));
    bare.world.stepSimulation(dt, 0, dt);

    touched += bench::touchedTriggers(bare.dispatcher, *body);
  }
  void run_(int steps) {
    for (int i = 0; i < steps; ++i)
      step();
    benchmark::DoNotOptimize(&altitude);
    benchmark::DoNotOptimize(&touched);
  }
  Vector3 position() const { return ours(body->getWorldTransform().getOrigin()); }
};

int countBodies(const engine::Engine& engine) {
  int bodies = 0;
  engine.forEachRoot([&](engine::SceneObject& root) {
    std::vector<engine::RigidBody*> found;
    root.getComponentsInChildren(found);
    for (engine::RigidBody* b : found)
      if (b->enabled()) ++bodies;
  });
  return bodies;
}

void GameStep(benchmark::State& state) {
  OursGame ours;
  BareGame bare(ours);

  // Side by side from the same state: how far apart do the two aircraft get?
  ours.restart();
  bare.restart();
  double divergence = 0;
  for (int i = 0; i < kResetEvery; ++i) {
    ours.step();
    bare.step();
    divergence = std::max(divergence,
                          static_cast<double>(engine::distance(ours.position(), bare.position())));
  }
  double climb = ours.position().y - ours.start.position.y;
  bench::runPair(
      state, [&](int steps) { ours.run_(steps); }, [&](int steps) { bare.run_(steps); });
  state.counters["divergence_m"] = divergence;
  state.counters["climb_m"] = climb;
  state.counters["statics"] = bare.statics;
  state.counters["triggers"] = bare.triggers;
  state.counters["bodies"] = countBodies(ours.run.engine);
}

BENCHMARK(GameStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
