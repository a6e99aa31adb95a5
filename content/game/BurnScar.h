#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class RenderShape;
}

namespace content {

/// The ground under a fire: it chars as the fire takes hold and greys to ash as it dies,
/// following the global shader values "StartBurning" and "StopBurning" (each 0 to 1) that the
/// fire writes.
class BurnScar : public engine::Component {
 public:
  engine::Ref<engine::RenderShape> shape{this, "shape"};
  engine::Color unburnt{0.3f, 0.5f, 0.2f, 1};
  engine::Color charred{0.08f, 0.06f, 0.05f, 1};
  engine::Color ash{0.35f, 0.33f, 0.3f, 1};

  void onFrame() override;
};

}  // namespace content
