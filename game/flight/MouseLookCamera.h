#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

/// The flight camera's drag-to-look: on the camera object, it orbits the camera around the
/// aircraft at a fixed distance while a finger drags over the HUD's touch area (yaw unlimited,
/// pitch held to [-15, 80] degrees). While no drag is in progress it leaves the camera to the
/// scene's rig and only records where it points, so that the next drag starts from there.
class MouseLookCamera : public engine::Component {
 public:
  /// Camera pitch in degrees, positive looking down; held to [-15, 80] while dragging.
  float rotationX = -9.5f;
  /// Camera yaw in degrees; unlimited while dragging.
  float rotationY = -118;
  /// A drag is in progress.
  bool isRotating = false;
  /// The aircraft orbited; its transform is the orbit's centre. Taken from the aircraft manager
  /// when the scene starts.
  engine::Ref<engine::SceneObject> _target{this, "_target"};
  /// Orbit radius in world units.
  float _distanceFromTarget = 3;
  /// Degrees per unit of pointer movement.
  float mouseSensitivity = 3;
  /// The touch area that starts and ends drags; switched on 1 s of game time after the start.
  engine::Ref<engine::SceneObject> TouchUI{this, "TouchUI"};
  /// The camera's pitch and yaw in degrees, wrapped to (-180, 180], recorded every frame while
  /// no drag is in progress.
  float x = 0;
  float y = 0;

  /// Takes the chosen aircraft as the target and shows the touch area a second later.
  void onStart() override;
  /// Orbits while dragging; records the camera's angles otherwise.
  void onFrame() override;

  /// Bound to the touch area: true when a finger goes down, false when it lifts. A release
  /// first takes the angles recorded last as the drag angles.
  void RotateTrue(bool rotate);

 private:
  /// Waits 1 s of game time, then switches `TouchUI` on.
  engine::Sequence ShowTouchUI();
};

}  // namespace game
