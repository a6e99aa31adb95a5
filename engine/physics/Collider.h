#pragma once

#include "engine/core/Component.h"
#include "engine/core/MoveWatch.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSlot.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

/// The kinds of collider shape.
enum class ColliderShape { Box, Sphere, Capsule, Plane, HeightField };

/// A collision shape on a scene object. It takes part in its scene's physics world while it is
/// enabled on an active object. Its body is the nearest rigid body on its object or above it;
/// with none it is static, staying where its object is (moving or switching the object moves or
/// removes it from the next step on).
///
/// A solid collider blocks bodies and rays and reports collisions. A trigger blocks nothing and
/// is not hit by rays; it reports the solid colliders of other parties that overlap its shape
/// (shape against shape, touching included): an enter on the first step of overlap, a stay on
/// each later step of it, an exit on the first step without. A collider switched off, disabled
/// or left by its body while overlapping gives that exit on the next step, so switching a
/// trigger off in its enter handler gives exactly one enter and one exit; nothing is reported
/// about an object once it is destroyed. Two triggers do not report each other.
///
/// Reports go to every component of each party's object while that object is active (disabled
/// components included): a party is a body's object, or a static collider's own object. The
/// other party's object is `Contact::other`; several colliders of the same two parties make one
/// report.
///
/// Shapes scale with their object's world scale (the product of the local scales along the
/// hierarchy; rotated non-uniform scale is not sheared).
///
/// While in a world, the collider watches its object: a move of it, or of an object above it
/// (up to its body), is what makes the world take its pose again.
class Collider : public Component, private MoveWatch {
 public:
  ~Collider() override;

  ColliderShape shape() const { return shape_; }

  /// The shape's offset in the object's local frame.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 local);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  /// 0 to 31 (other values are clamped); rays test the layers of their mask.
  int layer() const { return layer_; }
  void setLayer(int layer);
  /// Coulomb friction coefficient against other solid colliders (combined by product), >= 0.
  /// Default 0.5.
  float friction() const { return friction_; }
  void setFriction(float coefficient);

  /// The body this collider belongs to, or null when static or outside a world.
  RigidBody* attachedBody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  /// Tells the world that the shape's parameters changed; it rebuilds the shape before the
  /// next step or ray.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  void objectMoved(bool reparented) override;

  ColliderShape shape_;
  Vector3 center_;
  bool trigger_ = false;
  int layer_ = 0;
  float friction_ = 0.5f;

  PhysicsWorld* world_ = nullptr;
  ColliderSlot slot_;
};

}  // namespace engine
