#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace content {

/// The wildfire of the fire-fighting mission: a `game::ControlFire` with its flames, sparks and
/// smoke (the smoke, last, keeps its own rate), two flickering lights, its looping fire sound
/// and the ground it scorches. It is built switched off and lights when `cue` (the checkpoint
/// that sends the player to it) opens; from then on it ignites, burns and dies down on its own
/// clock. It burns at least as long as the flight to it takes, so that the player finds it
/// ablaze and sees it die down once the water has fallen.
class Wildfire {
 public:
  /// The speed the flight to the fire is reckoned at, world units per second: a steady cruise.
  static constexpr float kApproachSpeed = 40;

  /// Builds the fire under `parent` with its foot at `ground` (the parent's frame) and its
  /// switch on `parent`, `approach` world units from where `cue` opens; returns the fire's
  /// object, with the `ControlFire`.
  static engine::SceneObject& build(engine::SceneObject& parent, engine::Vector3 ground,
                                    engine::SceneObject& cue, float approach);
};

}  // namespace content
