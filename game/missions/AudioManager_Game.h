#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Holds the game scene's shared sounds.
class AudioManager_Game : public engine::Component {
 public:
  /// The live one; empty once it is destroyed.
  static inline engine::Ref<AudioManager_Game> instance{nullptr, "AudioManager_Game.instance"};

  /// Played when a target is hit (outside mission 1, which plays its level sound).
  engine::Ref<engine::AudioSource> mTargetHit{this, "mTargetHit"};

  /// Publishes this holder in `instance`.
  void onCreate() override;
};

}  // namespace game
