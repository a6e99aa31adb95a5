#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Marks the object whose ears the sources are heard with, usually the camera: positional
/// sources fade with their distance from it and pan by its right-hand side. While several are
/// switched on, the one switched on last hears.
class AudioListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
