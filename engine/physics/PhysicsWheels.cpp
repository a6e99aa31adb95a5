// The wheel colliders: ray-cast suspension, and the grip of the tyres on the ground.

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::ours;

void PhysicsWorld::State::runWheels(float dt) {
  flush();
  for (BodyRecord& b : bodies) {
    b.groundedWheels = 0;
    b.wheelRays = false;
  }
  for (WheelRecord& w : wheels) {
    if (!w.component) continue;
    w.hit = w.cast = false;
    BodyRecord* body = bodies.find(w.body);
    if (!body || !body->inWorld || body->kinematic) continue;
    const WheelCollider& wheel = *w.component;
    const Transform& t = wheel.transform();
    const SceneObject& base = body->component->object();
    if (w.mountBase != &base || !(w.mountCenter == wheel.center_) || !unchanged(w.mountChain)) {
      // Each object's own step of Transform::transformPoint, from the wheel's up to the body's:
      // the body's object then takes the point the rest of the way, to the same bits.
      Vector3 p = wheel.center_;
      for (const SceneObject* o = &wheel.object(); o && o != &base; o = o->parent()) {
        const Transform& level = o->transform();
        p = level.localPosition() + level.localRotation() * scale(level.localScale(), p);
      }
      w.mountInBody = p;
      w.mountCenter = wheel.center_;
      w.mountBase = &base;
      snapshot(wheel.object(), &base, w.mountChain);
    }
    w.mount = base.transform().transformPoint(w.mountInBody);
    w.up = t.up();
    w.forward = t.forward();
    w.reach = wheel.suspensionDistance_ + wheel.radius_;
    Vector3 down = -w.up;
    float length = down.magnitude();
    if (!(length > 0) || !(w.reach >= 0)) continue;
    w.down = down / length;
    w.cast = true;
    detail::Aabb box = rayBounds(w.mount, w.down, w.reach);
    if (body->wheelRays) {
      box = {{std::min(box.min.x, body->wheelBox.min.x), std::min(box.min.y, body->wheelBox.min.y),
              std::min(box.min.z, body->wheelBox.min.z)},
             {std::max(box.max.x, body->wheelBox.max.x), std::max(box.max.y, body->wheelBox.max.y),
              std::max(box.max.z, body->wheelBox.max.z)}};
    }
    body->wheelBox = box;
    body->wheelRays = true;
  }
  // The wheels of a body look for ground among what lies around all of their rays at once.
  for (size_t bi = 0; bi < bodies.size(); ++bi) {
    BodyRecord& body = bodies.at(bi);
    if (!body.component || !body.wheelRays) continue;
    const BodySlot slot = bodies.slotAt(bi);
    gatherCandidates(body.wheelBox);
    for (WheelRecord& w : wheels) {
      if (!w.component || !w.cast || w.body != slot) continue;
      w.hit = nearestHit(w.mount, w.down, w.reach, kAllLayers, w.body, w.ground);
      if (w.hit) ++body.groundedWheels;
    }
  }

  // Suspension: a spring and damper integrated implicitly, so that stiff settings on a light
  // aircraft stay stable at the physics step; the body's mass is shared by the wheels on the
  // ground. The push is along the ground's normal: a body that sits nose-high on its springs
  // is not driven backwards by its own struts.
  for (WheelRecord& w : wheels) {
    if (!w.component) continue;
    WheelCollider& wheel = *w.component;
    wheel.grounded_ = w.hit;
    wheel.suspensionForce_ = wheel.compression_ = 0;
    wheel.groundObject_ = w.hit ? w.ground.object : nullptr;
    w.load = 0;
    if (!w.hit) {
      w.resist = w.lateral = 0;
      continue;
    }
    BodyRecord& body = bodies[w.body];
    btRigidBody& b = *body.body;
    w.arm = w.ground.point - ours(b.getCenterOfMassPosition());
    Vector3 v = ours(b.getLinearVelocity()) + cross(ours(b.getAngularVelocity()), w.arm);
    Vector3 n = w.ground.normal;
    float mUp = effectiveMass(body, w.arm, n) / static_cast<float>(body.groundedWheels);
    float length = wheel.suspensionDistance_ + wheel.radius_;
    float compression = std::max(0.f, length - w.ground.distance);
    float kdc = wheel.spring_ * dt + wheel.damper_;
    float load = (wheel.spring_ * compression - kdc * dot(v, n)) / (1 + kdc * dt / mUp);
    w.load = std::max(0.f, load);
    wheel.suspensionForce_ = w.load;
    wheel.compression_ = compression;
    wheel.groundPoint_ = w.ground.point;
  }

  // Grip: the wheels of a body settle their rolling and side forces together by a few rounds
  // of impulses on the body's velocity as this step's other forces, gravity and the suspension
  // will leave it, each impulse within its friction limit. Brakes and side grip then hold
  // against steady pushes instead of creeping.
  for (size_t bi = 0; bi < bodies.size(); ++bi) {
    BodyRecord& body = bodies.at(bi);
    if (!body.component || !body.inWorld || body.kinematic || body.groundedWheels == 0) continue;
    const BodySlot slot = bodies.slotAt(bi);
    const RigidBody& rb = *body.component;
    btRigidBody& b = *body.body;
    Vector3 g = rb.useGravity_ ? settings.gravity : Vector3::zero();
    Vector3 v = ours(b.getLinearVelocity()) + (rb.force_ / rb.mass_ + g) * dt;
    Vector3 omega =
        ours(b.getAngularVelocity()) + ours(b.getInvInertiaTensorWorld() * bt(rb.torque_)) * dt;
    auto push = [&](Vector3 arm, Vector3 impulse) {
      v += impulse * b.getInvMass();
      omega += ours(b.getInvInertiaTensorWorld() * bt(cross(arm, impulse)));
    };
    for (WheelRecord& w : wheels) {
      if (!w.component || !w.hit || w.body != slot) continue;
      const WheelCollider& wheel = *w.component;
      Vector3 n = w.ground.normal;
      push(w.arm, n * (w.load * dt));
      w.rolling = (w.forward - n * dot(w.forward, n)).normalized();
      w.side = cross(n, w.rolling);
      w.rollingMass = effectiveMass(body, w.arm, w.rolling);
      w.sideMass = effectiveMass(body, w.arm, w.side);
      float grip = wheel.forwardFriction_ * w.load * dt;
      w.drive = std::clamp(wheel.motorTorque_ / wheel.radius_ * dt, -grip, grip);
      // Starting from last step's impulses lets the rounds settle a steady load exactly.
      float limit = (wheel.brakeTorque_ / wheel.radius_ + wheel.rollingResistance_ * w.load) * dt;
      w.resist =
          std::clamp(w.resist, std::max(-limit, -grip - w.drive), std::min(limit, grip - w.drive));
      float sideGrip = wheel.sideFriction_ * w.load * dt;
      w.lateral = std::clamp(w.lateral, -sideGrip, sideGrip);
      push(w.arm, w.rolling * (w.drive + w.resist) + w.side * w.lateral);
    }
    for (int round = 0; round < 4; ++round) {
      for (WheelRecord& w : wheels) {
        if (!w.component || !w.hit || w.body != slot) continue;
        const WheelCollider& wheel = *w.component;
        Vector3 at = v + cross(omega, w.arm);
        // Brake and rolling resistance only ever slow the wheel, up to their limit and to
        // what the tyre can hold with the drive it already passes.
        float grip = wheel.forwardFriction_ * w.load * dt;
        float limit = (wheel.brakeTorque_ / wheel.radius_ + wheel.rollingResistance_ * w.load) * dt;
        float low = std::max(-limit, -grip - w.drive), high = std::min(limit, grip - w.drive);
        float resist = std::clamp(w.resist - dot(at, w.rolling) * w.rollingMass, low, high);
        push(w.arm, w.rolling * (resist - w.resist));
        w.resist = resist;

        at = v + cross(omega, w.arm);
        float sideGrip = wheel.sideFriction_ * w.load * dt;
        float lateral = std::clamp(w.lateral - dot(at, w.side) * w.sideMass, -sideGrip, sideGrip);
        push(w.arm, w.side * (lateral - w.lateral));
        w.lateral = lateral;
      }
    }
    RigidBody& target = *body.component;
    for (WheelRecord& w : wheels) {
      if (!w.component || !w.hit || w.body != slot) continue;
      Vector3 force =
          w.ground.normal * w.load + (w.rolling * (w.drive + w.resist) + w.side * w.lateral) / dt;
      target.addForceAtPosition(force, w.ground.point);
    }
  }
}

float PhysicsWorld::State::effectiveMass(const BodyRecord& body, Vector3 arm, Vector3 direction) {
  const btRigidBody& b = *body.body;
  Vector3 rd = cross(arm, direction);
  float inverse = b.getInvMass() + dot(rd, ours(b.getInvInertiaTensorWorld() * bt(rd)));
  return inverse > 0 ? 1.f / inverse : 0.f;
}

}  // namespace engine
