#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace game {
class MouseLookCamera;
}

namespace content {

/// The flight's camera rig, on the camera object: keeps the camera behind and above the aircraft
/// and looking a little ahead of it, turning with the aircraft's heading (not its roll) after a
/// short lag. It moves the camera after every frame's callbacks, in world terms, so the flight
/// camera reads the angles it leaves. While the flight camera's drag is in progress the rig
/// keeps still; when the drag ends it eases the camera back behind the aircraft.
class FollowCamera : public engine::Component {
 public:
  /// The aircraft followed.
  engine::Ref<engine::SceneObject> target{this, "target"};
  /// Its local position is where the camera sits, in the aircraft's heading frame (x right,
  /// y up, z forward): the aircraft manager places it for the chosen aircraft.
  engine::Ref<engine::SceneObject> pivot{this, "pivot"};
  /// The drag that takes over the camera.
  engine::Ref<game::MouseLookCamera> look{this, "look"};
  /// How fast the camera swings to its place behind the aircraft, per second.
  float followRate = 3;
  /// How far ahead of the aircraft the camera looks, in units of the pivot's distance.
  float lookAhead = 0.6f;
  /// The lowest the camera goes above the ground, metres.
  float minHeight = 1.5f;

  void onStart() override;
  void onLateFrame() override;

 private:
  engine::Vector3 wanted() const;
  void place();

  engine::Vector3 offset_{};  // the camera from the aircraft, world axes
  bool placed_ = false;
  // The last swing's blend, and the frame length and rate it was worked out for.
  float blend_ = 0;
  float blendSeconds_ = std::numeric_limits<float>::quiet_NaN();
  float blendRate_ = 0;
};

}  // namespace content
