#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class UiRect;
}  // namespace engine

namespace content {

/// Draws a slider used as a level bar: stretches its fill rect from the bar's left edge to the
/// slider's share of the way, after every frame's callbacks.
class LevelBar : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider{this, "slider"};
  engine::Ref<engine::UiRect> fill{this, "fill"};

  void onLateFrame() override;
};

}  // namespace content
