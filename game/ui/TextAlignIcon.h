#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Re-lays out a text-and-icon row once its text is filled in: each time it is shown it sets the
/// spacing of the row's horizontal layout group to 9, and 1 s of real time later to 10, so the
/// layout rebuilds.
class TextAlignIcon : public engine::Component {
 public:
  /// The row; carries a horizontal layout group.
  engine::Ref<engine::SceneObject> X2Text{this, "X2Text"};

  void onEnable() override;

 private:
  engine::Sequence Realign();
};

}  // namespace game
