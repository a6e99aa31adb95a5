#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

/// The eye a player sees the world through, at its object and looking along the object's
/// forward axis (+z), its up axis up. The first camera enabled on an active object, in scene
/// order, is the one drawn; with none (the splash), a window draws no world, only black.
class Camera : public Component {
 public:
  /// The vertical field of view in degrees, in (0, 180).
  float fieldOfView = 60;
  /// The nearest and farthest distances drawn, world units; 0 < nearClip < farClip.
  float nearClip = 0.3f;
  float farClip = 30000;
  /// The colour of the sky overhead; towards the horizon it pales into the haze that distant
  /// shapes fade into.
  Color background{0.42f, 0.62f, 0.86f, 1};
};

}  // namespace engine
