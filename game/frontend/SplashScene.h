#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class VideoPlayer;
}

namespace game {

/// The splash scene's hand-over: once the splash clip has had its length plus 0.7 s of real
/// time, the menu scene "Menu" replaces the splash. The player starts the clip by itself.
class SplashScene : public engine::Component {
 public:
  /// The splash scene's video player, holding the splash clip.
  engine::Ref<engine::VideoPlayer> vp{this, "vp"};

  /// Starts `LoadScene` the first time the component becomes active.
  void onEnable() override;
  /// Waits the clip's length plus 0.7 s of real time, then loads "Menu".
  engine::Sequence LoadScene();

 private:
  bool started_ = false;
};

}  // namespace game
