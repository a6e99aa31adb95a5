#pragma once

#include "engine/core/Component.h"

namespace content {

/// Turns its object about the vertical at a steady rate, in real time, so that a display model
/// keeps turning while the menu's clock stands still.
class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 12;

  void onFrame() override;

 private:
  float angle_ = 210;  // starts turned towards the camera, nose to the left
};

}  // namespace content
