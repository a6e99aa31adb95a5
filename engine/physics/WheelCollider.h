#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSlot.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
class SceneObject;

/// A wheel on a child object of a rigid body: a suspension ray from the wheel's mount point
/// (its object's origin offset by `center`) down its object's −y axis, `suspensionDistance` +
/// `radius` long. While the ray meets solid ground the wheel pushes the body away from the
/// ground (along its normal) with a spring and damper on the compression, never pulling; it
/// drives the body with `motorTorque`, holds it with `brakeTorque`, resists rolling a little and
/// keeps it from sliding sideways, each limited by its friction coefficient times the wheel's
/// load. The wheel rolls along its object's z axis. It acts while it is enabled on an active
/// object under a dynamic body; a kinematic body's wheels do nothing.
class WheelCollider final : public Component {
 public:
  WheelCollider() = default;
  ~WheelCollider() override;

  /// Metres (> 0). Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float metres) { radius_ = metres > 1e-4f ? metres : 1e-4f; }
  /// Travel of the suspension from full extension to full compression, metres (>= 0).
  /// Default 0.3.
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float metres) { suspensionDistance_ = metres > 0 ? metres : 0; }
  /// Spring force per metre of compression, N/m (>= 0). Default 1000.
  float spring() const { return spring_; }
  void setSpring(float newtonsPerMetre) { spring_ = newtonsPerMetre > 0 ? newtonsPerMetre : 0; }
  /// Damper force per m/s of compression speed, N·s/m (>= 0). Default 100.
  float damper() const { return damper_; }
  void setDamper(float newtonSecondsPerMetre) {
    damper_ = newtonSecondsPerMetre > 0 ? newtonSecondsPerMetre : 0;
  }
  /// Driving torque on the axle in N·m; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float newtonMetres) { motorTorque_ = newtonMetres; }
  /// Braking torque in N·m (>= 0): slows the wheel to rest and holds it there.
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float newtonMetres) { brakeTorque_ = newtonMetres > 0 ? newtonMetres : 0; }
  /// Friction coefficients along the rolling direction (traction and braking) and across it
  /// (side grip), >= 0. Default 1 each.
  float forwardFriction() const { return forwardFriction_; }
  void setForwardFriction(float coefficient) {
    forwardFriction_ = coefficient > 0 ? coefficient : 0;
  }
  float sideFriction() const { return sideFriction_; }
  void setSideFriction(float coefficient) { sideFriction_ = coefficient > 0 ? coefficient : 0; }
  /// Rolling resistance as a fraction of the load (>= 0). Default 0.01.
  float rollingResistance() const { return rollingResistance_; }
  void setRollingResistance(float fraction) { rollingResistance_ = fraction > 0 ? fraction : 0; }
  /// The mount point's offset in the wheel object's local frame.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 local) { center_ = local; }

  /// Whether the suspension ray met the ground in the last physics step.
  bool isGrounded() const { return grounded_; }
  /// The suspension's push on the body in the last step, newtons (0 when not grounded).
  float suspensionForce() const { return suspensionForce_; }
  /// How far the suspension was compressed in the last step, metres.
  float compression() const { return compression_; }
  /// Where the wheel touched the ground in the last step, and what it touched (null when not
  /// grounded; valid for the rest of the frame).
  Vector3 groundPoint() const { return groundPoint_; }
  SceneObject* groundObject() const { return groundObject_; }
  /// The body the wheel acts on, or null.
  RigidBody* attachedBody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  float spring_ = 1000;
  float damper_ = 100;
  float motorTorque_ = 0;
  float brakeTorque_ = 0;
  float forwardFriction_ = 1;
  float sideFriction_ = 1;
  float rollingResistance_ = 0.01f;
  Vector3 center_;

  bool grounded_ = false;
  float suspensionForce_ = 0;
  float compression_ = 0;
  Vector3 groundPoint_;
  SceneObject* groundObject_ = nullptr;

  PhysicsWorld* world_ = nullptr;
  WheelSlot slot_;
};

}  // namespace engine
