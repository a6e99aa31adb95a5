#pragma once

#include "engine/core/Component.h"

namespace game {

/// Turns its object every frame by fixed angles about its own axes. The step is per frame, so
/// the spin follows the frame rate and goes on while the game is paused.
class SelfRotation : public engine::Component {
 public:
  /// Degrees per frame about the object's own x, y and z axes.
  float RotationSpeedX = 0;
  float RotationSpeedY = 0;
  float RotationSpeedZ = 0;

  void onFrame() override;
};

}  // namespace game
