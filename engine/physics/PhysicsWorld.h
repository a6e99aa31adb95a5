#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
class Scene;
class WheelCollider;

/// Every collider layer (a collider's layer is 0 to 31).
inline constexpr uint32_t kAllLayers = 0xffffffffu;
/// The layers a ray tests when the caller names none.
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers;

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};  // world acceleration of bodies that use gravity, m/s²
  /// Whether static boxes, spheres and capsules that never move are merged into a few shared
  /// objects (those under one root object together, loose ones by square of ground). Statics
  /// cost the step next to nothing while no body is near them, merged or not; merging
  /// thins the broadphase, but every body then meets every group each step.
  bool mergeStaticSolids = false;
};

/// The rigid-body simulation of one scene, made as the scene's service
/// (`PhysicsWorld::of(scene)`). Bodies, colliders and wheel colliders join it when they are
/// enabled on an active object and leave when disabled, switched off or destroyed.
///
/// Each fixed step of `dt` it: takes the poses that scene code gave to transforms (kinematic
/// bodies follow their objects; static colliders follow moved objects), runs the wheels'
/// suspension rays, applies the forces and torques gathered since the last step together with
/// gravity and the drag law v ← (v + a·dt) / (1 + drag·dt), advances the simulation by exactly
/// one step of `dt`, writes the bodies' poses to their objects' transforms, and then reports
/// triggers and collisions to the components of the objects involved.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world of `scene`, made on first use.
  static PhysicsWorld& of(Scene& scene);

  Vector3 gravity() const;
  /// Applies from the next step on, to every body that uses gravity.
  void setGravity(Vector3 metresPerSecondSquared);
  /// Applies to static colliders built from now on (set it before the scene's statics join).
  void setMergeStaticSolids(bool merge);

  /// The nearest solid collider on a layer of `layerMask` that the ray from `origin` along
  /// `direction` (any length > 0; a zero direction hits nothing) meets within `maxDistance`.
  /// Triggers are never hit. Surfaces are one-sided: a ray that starts inside a box, sphere or
  /// capsule, or below a plane or height field, does not hit that collider.
  std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kDefaultRaycastLayers);

  /// One simulation step of `seconds` (> 0); the engine calls it once per fixed step.
  void fixedStep(float seconds) override;

  /// Steps taken since the world was made.
  int64_t stepCount() const;

  struct State;  // the simulation's internals, opaque outside the physics layer

 private:
  friend class Collider;
  friend class RigidBody;
  friend class WheelCollider;

  std::unique_ptr<State> state_;
};

}  // namespace engine
