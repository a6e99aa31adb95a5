#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace content {

/// Switches `target` on the first frame `cue` is on in the scene, and never off again: a
/// mission's set piece that starts when the player is sent towards it (its checkpoint opens)
/// and plays out whatever the player does next.
class SwitchOnWith : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> cue{this, "cue"};
  engine::Ref<engine::SceneObject> target{this, "target"};

  void onFrame() override;
};

}  // namespace content
