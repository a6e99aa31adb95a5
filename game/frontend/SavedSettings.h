#pragma once

#include "engine/core/Component.h"

namespace game {

/// Applies the saved sound and graphics quality as its scene opens. The settings screen does so
/// only when it is first shown; without this, a player's saved "sound off" would play sound
/// until then, and a reset would leave the sound off.
class SavedSettings : public engine::Component {
 public:
  void onCreate() override;
};

}  // namespace game
