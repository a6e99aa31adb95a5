#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSlot.h"

namespace engine {

class PhysicsWorld;

/// A simulated body. It drives its object's world pose: after each physics step the object's
/// transform holds the body's pose. Its solid shape is the compound of the enabled solid
/// colliders on its object and on the active objects below it (down to the next body), in their
/// poses relative to the body; switching a child off takes its colliders out. The centre of mass
/// is the object's origin; the inertia comes from the bounds of the solid shape (a unit sphere's
/// when there is none). A body never falls asleep.
///
/// Settings may be changed at any time, before or after the body joins its scene's world.
class RigidBody final : public Component {
 public:
  RigidBody() = default;
  ~RigidBody() override;

  /// Kilograms, > 0 (smaller values become 1e-4). Default 1.
  float mass() const { return mass_; }
  void setMass(float kilograms);
  /// Linear drag per second (>= 0): each step v ← (v + a·dt) / (1 + drag·dt). Default 0.
  float drag() const { return drag_; }
  void setDrag(float perSecond);
  /// Angular drag per second (>= 0), the same law for the angular velocity. Default 0.05.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond);
  /// Whether the world's gravity accelerates the body. Default true.
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);

  /// A kinematic body is not moved by forces, gravity or contacts: it follows its object's
  /// transform (so a tween that moves the object moves the body) and pushes dynamic bodies
  /// aside. Switching is allowed at any time, both ways; going back to dynamic starts from rest.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  /// World velocity in m/s; zero for a kinematic body, which also ignores the setter.
  Vector3 velocity() const;
  void setVelocity(Vector3 metresPerSecond);
  /// World angular velocity in radians per second (about each world axis, left-handed).
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 radiansPerSecond);
  /// The velocity of the body's material at a world point.
  Vector3 pointVelocity(Vector3 worldPoint) const;

  /// World pose of the body; the same as its object's transform after each step. Setting it
  /// moves the body and its object at once (a teleport: velocities are kept).
  Vector3 position() const;
  void setPosition(Vector3 world);
  Quaternion rotation() const;
  void setRotation(Quaternion world);

  /// A continuous force in newtons (world frame) through the centre of mass for the next
  /// physics step only: Δv = force / mass · dt. Forces added before a step add up; a kinematic
  /// body ignores them.
  void addForce(Vector3 force);
  /// A continuous torque in newton-metres (world frame) for the next physics step only.
  void addTorque(Vector3 torque);
  /// As `addForce` and `addTorque`, with the vector given in the body's local frame.
  void addRelativeForce(Vector3 localForce);
  void addRelativeTorque(Vector3 localTorque);
  /// A continuous force at a world point for the next step: a force and the torque it exerts.
  void addForceAtPosition(Vector3 force, Vector3 worldPoint);

  /// The principal moments of inertia in kg·m² about the body's local axes, as the body's
  /// solid shape gives them (read once the body is in a world).
  Vector3 inertiaTensor() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  // Kept while the body is outside a world and handed over when it joins.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 force_;
  Vector3 torque_;

  PhysicsWorld* world_ = nullptr;
  BodySlot slot_;
};

}  // namespace engine
