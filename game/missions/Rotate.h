#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

/// Turns its object about the vertical axis at 100 degrees per second of game time (still while
/// the game is paused), from the orientation it starts in.
class Rotate : public engine::Component {
 public:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Vector3 angle;  // the world Euler angles written each frame, degrees
};

}  // namespace game
