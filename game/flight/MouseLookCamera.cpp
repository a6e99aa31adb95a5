/*
 * Steers the camera from pointer movement while isRotating is set, and otherwise records its
 * current angles. Those angles seed rotationX and rotationY, to which a drag adds its movement.
 * onStart has to set the target before a drag frame reads its position.
 */
#include "game/flight/MouseLookCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/missions/AircraftManager.h"

namespace game {

namespace {

constexpr float kMinPitch = -15;
constexpr float kMaxPitch = 80;

// An angle in degrees as (-180, 180].
float wrapAngle(float degrees) {
  float a = engine::remainder360(degrees);
  // For example, -10 becomes 350 here and -10 again below, while 180 stays 180.
  if (a < 0) a += 360;
  return a > 180 ? a - 360 : a;
}

}  // namespace

void MouseLookCamera::onStart() {
  _target = &AircraftManager::Agent->mCurrentAircraft.checked();
  startSequence(ShowTouchUI());
}

engine::Sequence MouseLookCamera::ShowTouchUI() {
  // The touch area stays hidden while the camera settles behind the aircraft.
  co_await engine::WaitGameSeconds{1};
  TouchUI->setActive(true);
}

void MouseLookCamera::onFrame() {
  engine::Transform& camera = transform();
  if (isRotating) {
    engine::VirtualInput& in = engine::input();
    // The pointer's own movement, never the stick axes of the same names.
    rotationY += in.pointerMovementX() * mouseSensitivity;
    rotationX =
        std::clamp(rotationX + in.pointerMovementY() * mouseSensitivity, kMinPitch, kMaxPitch);
    float roll = camera.localRotation().eulerAngles().z;
    camera.setLocalRotation(engine::Quaternion::euler(rotationX, rotationY, roll));
    // Placed after the rotation is set, because forward() must already point along the new view.
    camera.setPosition(_target->transform().position() - camera.forward() * _distanceFromTarget);
  } else {
    engine::Vector3 angles = camera.localRotation().eulerAngles();
    // Unwrapped, a pitch read as 350 instead of -10 would be clamped to 80 when a drag starts.
    x = wrapAngle(angles.x);
    y = wrapAngle(angles.y);
    rotationX = x;
    rotationY = y;
  }
}

void MouseLookCamera::RotateTrue(bool rotate) {
  if (!rotate) {
    rotationX = x;
    rotationY = y;
  }
  isRotating = rotate;
}

}  // namespace game
