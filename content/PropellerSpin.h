#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class AeroplaneController;
}

namespace content {

/// Turns a propeller object about its own forward axis with the engine: slowly at idle, a
/// blur at full throttle, winding down with the throttle after a crash; at idle without an
/// engine (a display model).
class PropellerSpin : public engine::Component {
 public:
  engine::Ref<game::AeroplaneController> plane{this, "plane"};
  float idleSpeed = 300;   // degrees per second at zero throttle
  float fullSpeed = 2700;  // at full throttle

  void onFrame() override;

 private:
  float angle_ = 0;
};

}  // namespace content
