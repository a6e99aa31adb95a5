#pragma once

// The simulation behind PhysicsWorld, on Bullet. Internal to engine/physics: nothing above the
// engine includes this header, so no Bullet type reaches game code.
//
// Its parts, one file each:
//   PhysicsWorldState.cpp  the registry of bodies, colliders and wheels, and the step
//   PhysicsShapes.cpp      building colliders' shapes, bodies' compounds, mass and world entry
//   PhysicsPoseWatch.cpp   noticing what scene code moved, and writing bodies' poses back
//   PhysicsWheels.cpp      the wheels' suspension and grip
//   PhysicsStaticGroups.cpp static solids merged into a few compound objects
//   PhysicsRays.cpp        ray casts
//   PhysicsContacts.cpp    trigger and collision reports

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tracked.h"
#include "engine/physics/BoundsTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SlotTable.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

struct PhysicsWorld::State {
  explicit State(PhysicsSettings settings);
  ~State();

  /// The state of `world`, or null without one.
  static State* of(PhysicsWorld* world) { return world ? world->state_.get() : nullptr; }

  // A body with no solid shape gets the inertia of a unit sphere of its mass.
  static constexpr float kShapelessInertia = 0.1f;

  // One object's local pose and parent, as last seen; a chain of these from a body's object
  // upwards tells cheaply whether anything moved it. An object on the chain may since have been
  // destroyed and its memory given to a new object: its life tells the two apart, so a pointer
  // is followed only while the object it was taken from still exists.
  struct Link {
    const SceneObject* object = nullptr;
    Tracked::Life life;  // the object's
    const SceneObject* parent = nullptr;
    uint32_t changes = 0;  // the transform's write count when the chain was taken
  };
  using Chain = std::vector<Link>;

  // Who owns a Bullet collision object, in its second user index; the first and third hold
  // the owner's slot (a group's index and 0 for a group).
  enum class Owner : int { Static = 1, Body = 2, Group = 3 };

  // Static solids whose shapes can be merged are gathered into groups, one compound object
  // each, so that Bullet's broadphase holds a handful of objects however many buildings a
  // scene has: the statics under one root object stand together (a city, a ring of rocks), and
  // loose ones are gathered by square of ground; friction keeps groups apart too. A body near a
  // group meets it as one pair, made and dropped (with Bullet's allocations) as the body enters
  // and leaves the group's bounds, so a group follows what a scene built as one piece rather
  // than cutting it into squares. A group's compound stands at the world's origin, so that each
  // child's pose in the world is exactly its collider's.
  static constexpr float kGroupCell = 1000;  // m, the side of a loose group's square
  struct StaticGroup {
    float friction = 0;
    const SceneObject* root = nullptr;  // the children's root object, or null when loose
    int cellX = 0, cellZ = 0;           // loose groups
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    std::vector<ColliderSlot> children;  // in compound order
    bool inWorld = false;
  };

  // How far a body's leaf in the bodies' tree reaches beyond its bounds, m: a body moves that
  // far before its leaf needs moving.
  static constexpr float kBodyLeafMargin = 1;
  // How far ahead a moving body's leaf reaches along its velocity, s.
  static constexpr float kBodyLeafLookAhead = 0.25f;

  struct ColliderRecord {
    Collider* component = nullptr;  // null: a free slot
    BodySlot body;                  // the owning body, or none when static
    bool resolved = false;          // `body` is up to date
    bool dirty = true;              // the shape must be rebuilt
    bool trigger = false;
    bool inCompound = false;
    detail::Pose pose;  // in the body's frame, or the world's when static
    Vector3 scale = Vector3::one();
    // Scene code moved the collider's object, or an object above it below its body, since its
    // pose was last taken; it waits in `moved` for the next step.
    bool moved = false;
    bool reparented = false;  // and one of those objects changed parent
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solids only
    detail::WorldShape local;                   // the shape around `pose`, unplaced
    detail::HeightGrid grid;
    std::vector<float> heights;
    int childIndex = -1;  // place in the body's compound, or in its group's
    int group = -1;       // the static group holding it, or -1
    bool mover = false;   // scene code moved it since it was built: kept out of groups
    detail::BoundsTree::Leaf triggerLeaf = nullptr;  // static triggers, in `staticTriggerTree`
    detail::BoundsTree::Leaf solidLeaf = nullptr;    // statics with an object, in `staticSolidTree`
    detail::WorldShape placed;  // static colliders: the shape in the world (no grid)
    detail::Aabb worldBounds;   // static colliders
  };

  struct BodyRecord {
    RigidBody* component = nullptr;  // null: a free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot> solids;    // in compound order
    std::vector<ColliderSlot> triggers;  // trigger colliders riding on the body
    bool inWorld = false;
    bool kinematic = false;
    bool shapeDirty = true;
    Chain chain;                              // the body's object up to the root
    detail::Aabb bounds;                      // of the solid shape where the body is now
    detail::BoundsTree::Leaf leaf = nullptr;  // in `bodyTree` while in the world with a shape
    bool leafStale = false;                   // `bounds` moved since the leaf was placed
    int groundedWheels = 0;                   // this step's count, for sharing the load
    bool wheelRays = false;                   // this step, around its wheels' rays:
    detail::Aabb wheelBox;
    btVector3 velocityBefore{0, 0, 0};  // as the last step began, for contact reports
    btVector3 angularBefore{0, 0, 0};
  };

  struct WheelRecord {
    WheelCollider* component = nullptr;  // null: a free slot
    BodySlot body;
    bool resolved = false;
    bool hit = false;
    RaycastHit ground;
    // This step's working values.
    Vector3 up, forward;  // the wheel object's axes
    bool cast = false;    // the ray down from the mount along -up, as far as the wheel reaches
    Vector3 mount, down;
    float reach = 0;
    // The mount in the frame of the body's object, worked out through the objects between
    // them as those stood in `mountChain`: only the body's own move is applied each step.
    Vector3 mountInBody;
    Vector3 mountCenter;                     // the wheel's centre it was worked out for
    const SceneObject* mountBase = nullptr;  // and the body's object
    Chain mountChain;                        // the wheel's object up to, not with, that object
    Vector3 arm;                             // from the body's centre of mass to the contact
    Vector3 rolling, side;                   // on the ground
    float load = 0;                          // suspension force, N
    float rollingMass = 0, sideMass = 0;
    float drive = 0, resist = 0, lateral = 0;  // impulses this step, N·s
  };

  using Bodies = detail::SlotTable<BodyRecord, detail::BodyTag>;
  using Colliders = detail::SlotTable<ColliderRecord, detail::ColliderTag>;
  using Wheels = detail::SlotTable<WheelRecord, detail::WheelTag>;

  enum class ContactKind : uint8_t { Trigger, Collision };

  // Two parties touching in one step. A party is a body's object or a static collider's object.
  struct Touch {
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    Tracked::Life lifeA, lifeB;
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

  // Registration, from the components: one way in and one way out for every kind, the kind's
  // own work done by `joined` and `leaving`.
  template <class Member>
  void join(Member& component);
  template <class Member>
  void leave(Member& component);
  void colliderChanged(const Collider& collider);
  void bodyMassChanged(RigidBody& body);
  void bodyKinematicChanged(RigidBody& body);
  void bodyTeleported(RigidBody& body);
  /// Heard from the collider's watch on its object.
  void colliderMoved(const Collider& collider, bool reparented);

  /// The record of a component in this world, or null when it has none here. A component whose
  /// slot is stale or another world's fails an assertion in debug builds.
  BodyRecord* recordOf(const RigidBody& body) { return checked(bodies, body.slot_); }
  ColliderRecord* recordOf(const Collider& collider) { return checked(colliders, collider.slot_); }
  WheelRecord* recordOf(const WheelCollider& wheel) { return checked(wheels, wheel.slot_); }
  /// The component of the body `slot` names, or null.
  RigidBody* bodyComponent(BodySlot slot) {
    BodyRecord* record = bodies.find(slot);
    return record ? record->component : nullptr;
  }

  // The step.
  void flush();
  void step(float dt);
  bool castRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
               BodySlot ignoreBody, RaycastHit& hit);
  // Rays in two halves (PhysicsRays.cpp), so that rays near one another share one look-up:
  // the candidates whose bounds meet a box, into `staticCandidates` and `bodyCandidates`; then
  // the nearest hit of one ray (unit `d`) among them, which must lie in that box. The answer is
  // castRay's for the same ray.
  void gatherCandidates(const detail::Aabb& box);
  bool nearestHit(Vector3 origin, Vector3 d, float maxDistance, uint32_t layerMask,
                  BodySlot ignoreBody, RaycastHit& hit);
  /// The box around the ray from `origin` along unit `d` as far as the trees follow it.
  static detail::Aabb rayBounds(Vector3 origin, Vector3 d, float maxDistance);

  // Bodies (PhysicsShapes.cpp).
  detail::Pose bodyPose(const BodyRecord& record) const;
  void placeBody(BodyRecord& record, const detail::Pose& pose);
  void rebuildCompound(BodySlot slot);
  void enterWorld(BodyRecord& record);
  void leaveWorld(BodyRecord& record);
  void updateMass(BodyRecord& record);
  void updateBounds(BodyRecord& record);
  void updateLeaf(BodyRecord& record, size_t index);
  /// Brings the bodies' tree up to the bodies' bounds; every query of it calls this first.
  void refreshBodyTree();

  // Colliders (PhysicsShapes.cpp).
  void resolve(ColliderSlot slot);
  BodySlot bodyAbove(const SceneObject& object) const;
  void detachCollider(ColliderSlot slot);
  void buildShape(ColliderSlot slot);
  void attachStatic(ColliderSlot slot);
  void placeStatic(ColliderSlot slot);
  /// Puts a static object, placed and shaped, into Bullet's broadphase alone (asleep), or takes
  /// it out. Bullet's world never lists it: the passes the world makes over its objects each
  /// step (bounds, activation, islands, kinematic state) have nothing to do for a static that
  /// sleeps, yet would visit every building of a scene. Bodies meet it all the same, as pairs
  /// come from the broadphase, and Bullet resolves its contacts as it would any static's.
  void addStaticObject(btCollisionObject& object);
  void removeStaticObject(btCollisionObject& object);

  // Static groups (PhysicsStaticGroups.cpp).
  bool mergeable(const ColliderRecord& record) const;
  void placeGroup(StaticGroup& group);
  void joinGroup(ColliderSlot slot);
  void leaveGroup(ColliderSlot slot);
  /// The collider of child `child` of group `group`, or null.
  const ColliderRecord* groupChild(int group, int child) const;
  detail::WorldShape worldShape(const ColliderRecord& record, const detail::Pose* bodyPose) const;
  /// A static collider's shape as placed in the world.
  detail::WorldShape staticShape(const ColliderRecord& record) const {
    detail::WorldShape shape = record.placed;
    shape.grid = &record.grid;
    return shape;
  }

  // Poses, moves and chains (PhysicsPoseWatch.cpp).
  static void snapshot(const SceneObject& from, const SceneObject* stopAt, Chain& chain);
  /// Whether every object of the chain still exists, no transform of it was written to and no
  /// object changed parent since it was taken (a write of the same pose costs one needless
  /// refresh).
  static bool unchanged(const Link* links, size_t count) {
    for (const Link* l = links; l != links + count; ++l) {
      if (!l->life.alive() || l->object->parent() != l->parent ||
          l->object->transform().changes() != l->changes)
        return false;
    }
    return true;
  }
  static bool unchanged(const Chain& chain) { return unchanged(chain.data(), chain.size()); }
  static Vector3 worldScale(const SceneObject& object);
  void refreshPose(ColliderSlot slot);
  void computePose(ColliderSlot slot);
  void syncFromScene();
  void writeBack();

  // Wheels (PhysicsWheels.cpp).
  void runWheels(float dt);
  static float effectiveMass(const BodyRecord& body, Vector3 arm, Vector3 direction);

  void applyForces(float dt);

  // Contacts (PhysicsContacts.cpp).
  void collectTouches();
  void collectTriggers();
  void collectCollisions();
  void addTouch(Touch&& touch);
  void touchBody(const detail::WorldShape& trigger, const detail::Aabb& triggerBounds,
                 SceneObject* triggerParty, const BodyRecord* triggerBody, const BodyRecord& other);
  void deliver();
  void deliverTo(SceneObject* to, SceneObject* other, Report report, const Contact& contact);

  // How Bullet meets a compound with another compound: a static group is walked through its
  // tree against the body, so that the work a body causes near a group is Bullet's work for
  // the body near that group's children alone, and bodies meet each other as Bullet would.
  struct GroupFirst final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* bodies = nullptr;  // Bullet's own, for two bodies
    btCompoundCollisionAlgorithm::CreateFunc groupFirst;
    btCompoundCollisionAlgorithm::SwappedCreateFunc groupSecond;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };

  PhysicsSettings settings;
  /// Room for the pairs that meet: Bullet's own pools hold 4096 contact manifolds and 4096
  /// collision algorithms, over 4 MB written through each time a scene makes its world, where
  /// the game meets a few dozen pairs at a time. A pool that runs out takes more from the heap.
  static btDefaultCollisionConstructionInfo poolSizes();
  btDefaultCollisionConfiguration configuration{poolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  GroupFirst groupFirst;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  Bodies bodies;
  Colliders colliders;
  Wheels wheels;
  std::vector<StaticGroup> groups;  // after `colliders`: compounds let go of shapes first

  // The world's own queries walk trees rather than every body or trigger: the bodies in the
  // world with a shape by their bounds where they are now (Bullet's broadphase holds them as of
  // the start of the last step), and the static triggers, which are not Bullet objects.
  detail::BoundsTree bodyTree{kBodyLeafMargin};
  detail::BoundsTree staticTriggerTree{0};
  // The static solids that are Bullet objects of their own (ground, and what scene code moves),
  // by Bullet's bounds of them: queries need not walk Bullet's broadphase past every body.
  detail::BoundsTree staticSolidTree{0.05f};
  // Candidates of a query, sorted before use so that results never depend on a tree's shape.
  std::vector<uint32_t> bodyCandidates;
  std::vector<uint32_t> staleLeaves;  // bodies whose leaves wait for `refreshBodyTree`
  std::vector<uint32_t> staticCandidates;
  std::vector<std::pair<uint32_t, uint32_t>> triggerCandidates;  // (trigger, body)
  btNodeStack groupStack;                                        // for walking the groups' trees
  bool pending = false;                                          // something awaits `flush`
  bool resolveAll = false;  // a body came or went: every collider and wheel looks again
  int64_t steps = 0;

  // The colliders that scene code moved since the last step (a collider may be listed twice;
  // its `moved` flag says whether it still waits).
  std::vector<ColliderSlot> moved;

  std::vector<Touch> current, previous;
  std::vector<Event> events;

 private:
  template <class Record, class Tag>
  static Record* checked(detail::SlotTable<Record, Tag>& table, PhysicsSlot<Tag> slot) {
    Record* record = table.find(slot);
    assert((record || !slot.taken()) &&
           "a physics component's slot is stale or belongs to another world");
    return record;
  }

  // The kind-specific halves of `join` and `leave`.
  Bodies& tableOf(RigidBody*) { return bodies; }
  Colliders& tableOf(Collider*) { return colliders; }
  Wheels& tableOf(WheelCollider*) { return wheels; }
  void joined(RigidBody& component, BodySlot slot, BodyRecord& record);
  void joined(Collider& component, ColliderSlot slot, ColliderRecord& record);
  void joined(WheelCollider&, WheelSlot, WheelRecord&) {}
  void leaving(RigidBody& component, BodySlot slot, BodyRecord& record);
  void leaving(Collider& component, ColliderSlot slot, ColliderRecord& record);
  void leaving(WheelCollider& component, WheelSlot slot, WheelRecord& record);
  static void unwatch(Collider& component);
};

template <class Member>
void PhysicsWorld::State::join(Member& component) {
  auto& table = tableOf(&component);
  auto slot = table.take();
  auto& record = table[slot];
  record.component = &component;
  component.slot_ = slot;
  pending = true;
  joined(component, slot, record);
}

template <class Member>
void PhysicsWorld::State::leave(Member& component) {
  auto& table = tableOf(&component);
  auto slot = component.slot_;
  auto* record = checked(table, slot);
  component.slot_ = {};
  if (!record) return;
  leaving(component, slot, *record);
  table.release(slot);
}

}  // namespace engine
