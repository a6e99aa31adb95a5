#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LegacyAnimation;
}

namespace game {

/// Plays one clip of its object's animation at a set speed.
class AnimationSpeed : public engine::Component {
 public:
  /// The clip whose speed is set.
  std::string AnimationClipName;
  /// Its playback speed (1 is normal).
  float speed = 1;

  /// Finds the object's animation and sets the speed of the clip `AnimationClipName`; a missing
  /// animation or clip is a content error.
  void onStart() override;

 private:
  engine::Ref<engine::LegacyAnimation> anim{this, "anim"};
};

}  // namespace game
