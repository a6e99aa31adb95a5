#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Holds a target trigger's break animation, which the collision rules switch on (and destroy
/// 1 s later) when the aircraft hits the target.
class AnimatedTarget : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> AnimTarget{this, "AnimTarget"};
};

}  // namespace game
