#include "content/game/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/flight/MouseLookCamera.h"

namespace content {

using engine::Vector3;

Vector3 FollowCamera::wanted() const {
  // The heading alone: a banked or climbing aircraft does not swing the camera about.
  float heading = target->transform().heading() * engine::kRadToDeg;
  return engine::Quaternion::euler(0, heading, 0) * pivot->transform().localPosition();
}

void FollowCamera::place() {
  engine::Transform& camera = transform();
  const engine::Transform& aircraft = target->transform();
  Vector3 at = aircraft.position() + offset_;
  at.y = std::max(at.y, minHeight);
  camera.setPosition(at);
  float distance = pivot->transform().localPosition().magnitude();
  Vector3 focus = aircraft.position() + aircraft.forward() * (distance * lookAhead);
  camera.setRotation(engine::Quaternion::lookRotation(focus - at));
}

void FollowCamera::onStart() {
  offset_ = wanted();
  place();
  placed_ = true;
}

void FollowCamera::onLateFrame() {
  if (!placed_) {
    onStart();
    return;
  }
  if (look->isRotating) {
    // The drag owns the camera; remember where it left it, to ease back from there.
    offset_ = transform().position() - target->transform().position();
    return;
  }
  float dt = engine::time().deltaTime();
  // Frames mostly last as long as the one before: the blend is worked out again only when the
  // frame's length or the rate changes.
  if (dt != blendSeconds_ || followRate != blendRate_) {
    blendSeconds_ = dt;
    blendRate_ = followRate;
    blend_ = 1 - std::exp(-followRate * dt);
  }
  float blend = blend_;
  Vector3 goal = wanted();
  // Swing round rather than cut through: the blend keeps the pivot's distance.
  Vector3 next = offset_ + (goal - offset_) * blend;
  float length = next.magnitude();
  float distance = offset_.magnitude() + (goal.magnitude() - offset_.magnitude()) * blend;
  if (length > 1e-3f) offset_ = next * (distance / length);
  place();
}

}  // namespace content
