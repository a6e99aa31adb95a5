#pragma once

// The simulation behind PhysicsWorld, on Bullet. Internal to engine/physics: nothing above the
// engine includes this header, so no Bullet type reaches game code.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tracked.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

struct PhysicsWorld::State {
  explicit State(PhysicsSettings settings);
  ~State();

  /// Bullet's heap allocations so far, counted from the first world on.
  static int64_t allocationCount();

  // One object's local pose and parent, as last seen; a chain of these from an object upwards
  // tells cheaply whether anything moved it.
  struct Link {
    const SceneObject* object = nullptr;
    const SceneObject* parent = nullptr;
    uint32_t changes = 0;  // the transform's write count when the chain was taken
  };
  using Chain = std::vector<Link>;

  enum class Owner : int { Static = 1, Body = 2 };

  struct ColliderRecord {
    Collider* component = nullptr;  // null: a free slot
    int body = -1;                  // the owning body's slot, or -1 when static
    bool resolved = false;          // `body` is up to date
    bool dirty = true;              // the shape must be rebuilt
    bool trigger = false;
    bool inCompound = false;
    detail::Pose pose;  // in the body's frame, or the world's when static
    Vector3 scale = Vector3::one();
    Chain chain;  // up to the body's object (excluded), or to the root
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solids only
    detail::WorldShape local;                   // the shape around `pose`, unplaced
    detail::HeightGrid grid;
    std::vector<float> heights;
    int childIndex = -1;        // place in the body's compound
    detail::WorldShape placed;  // static colliders: the shape in the world (no grid)
    detail::Aabb worldBounds;   // static colliders
  };

  struct BodyRecord {
    RigidBody* component = nullptr;  // null: a free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> solids;    // collider slots in compound order
    std::vector<int> triggers;  // trigger colliders riding on the body
    bool inWorld = false;
    bool kinematic = false;
    bool shapeDirty = true;
    Chain chain;                        // the body's object up to the root
    detail::Aabb bounds;                // of the solid shape where the body is now
    int groundedWheels = 0;             // this step's count, for sharing the load
    btVector3 velocityBefore{0, 0, 0};  // as the last step began, for contact reports
    btVector3 angularBefore{0, 0, 0};
  };

  struct WheelRecord {
    WheelCollider* component = nullptr;
    int body = -1;
    bool resolved = false;
    bool hit = false;
    RaycastHit ground;
    // This step's working values.
    Vector3 up, forward;    // the wheel object's axes
    Vector3 arm;            // from the body's centre of mass to the contact
    Vector3 rolling, side;  // on the ground
    float load = 0;         // suspension force, N
    float rollingMass = 0, sideMass = 0;
    float drive = 0, resist = 0, lateral = 0;  // impulses this step, N·s
  };

  enum class ContactKind : uint8_t { Trigger, Collision };

  // Two parties touching in one step. A party is a body's object or a static collider's object.
  struct Touch {
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    std::weak_ptr<Tracked::Life> lifeA, lifeB;
    ContactKind kind = ContactKind::Trigger;
    bool merged = false;
    float depth = 0;  // the deepest point's separation (collisions), for merging
    Contact forA, forB;
  };

  enum class Report : uint8_t { Enter, Stay, Exit, Begin, Continue, End };
  struct Event {
    Report report;
    int touch;  // index into `current` (Enter, Stay, Begin, Continue) or `previous`
  };

  // Registration, from the components.
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  void colliderChanged(const Collider& collider);
  void bodyMassChanged(RigidBody& body);
  void bodyKinematicChanged(RigidBody& body);
  void bodyTeleported(RigidBody& body);

  // The step.
  void flush();
  void step(float dt);
  bool castRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
               int ignoreBody, RaycastHit& hit);

  // Bodies.
  BodyRecord& bodyOf(const RigidBody& body) { return bodies[static_cast<size_t>(body.slot_)]; }
  detail::Pose bodyPose(const BodyRecord& record) const;
  void placeBody(BodyRecord& record, const detail::Pose& pose);
  void rebuildCompound(int slot);
  void enterWorld(BodyRecord& record);
  void leaveWorld(BodyRecord& record);
  void updateMass(BodyRecord& record);

  // Colliders.
  void resolve(int slot);
  void detachCollider(int slot);
  void buildShape(int slot);
  void attachStatic(int slot);
  void placeStatic(int slot);
  detail::WorldShape worldShape(const ColliderRecord& record, const detail::Pose* bodyPose) const;
  /// A static collider's shape as placed in the world.
  detail::WorldShape staticShape(const ColliderRecord& record) const {
    detail::WorldShape shape = record.placed;
    shape.grid = &record.grid;
    return shape;
  }
  void refreshPose(int slot);
  void computePose(int slot);

  // Poses and chains.
  static void snapshot(const SceneObject& from, const SceneObject* stopAt, Chain& chain);
  /// Whether no transform of the chain was written to and no object changed parent since it
  /// was taken (a write of the same pose costs one needless refresh).
  static bool unchanged(const Link* links, size_t count) {
    for (const Link* l = links; l != links + count; ++l) {
      if (l->object->parent() != l->parent || l->object->transform().changes() != l->changes)
        return false;
    }
    return true;
  }
  static bool unchanged(const Chain& chain) { return unchanged(chain.data(), chain.size()); }
  void rebuildWatch();
  void updateBounds(BodyRecord& record);
  static Vector3 worldScale(const SceneObject& object);

  // Per-step parts.
  void syncFromScene();
  void runWheels(float dt);
  static float effectiveMass(const BodyRecord& body, Vector3 arm, Vector3 direction);
  void applyForces(float dt);
  void writeBack();
  void collectTouches();
  void collectTriggers();
  void collectCollisions();
  void addTouch(Touch&& touch);
  void deliver();
  void deliverTo(SceneObject* to, SceneObject* other, Report report, const Contact& contact);

  PhysicsSettings settings;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<BodyRecord> bodies;
  std::vector<ColliderRecord> colliders;
  std::vector<WheelRecord> wheels;
  std::vector<int> freeBodies, freeColliders, freeWheels;
  bool pending = false;     // something awaits `flush`
  bool resolveAll = false;  // a body came or went: every collider and wheel looks again
  int64_t steps = 0;

  // Every collider's chain, packed together so the per-step look for moved objects runs
  // through memory in order; and the static triggers.
  struct Watch {
    int slot;
    uint32_t first, count;
  };
  std::vector<Link> watchLinks;
  std::vector<Watch> watchList;
  std::vector<int> staticTriggers;
  bool watchDirty = true;

  std::vector<Touch> current, previous;
  std::vector<Event> events;
};

}  // namespace engine
