#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {
class MissionPath;
}

namespace content {

/// Shows the way ahead: a dim copy of every checkpoint of the path after the open one (whose
/// own bright hoop shows), hiding each as the path reaches it. On the level object.
class GatePreviews : public engine::Component {
 public:
  engine::Ref<game::MissionPath> path{this, "path"};
  /// One per checkpoint, by index; unset where a checkpoint has no preview.
  std::vector<engine::Ref<engine::SceneObject>> previews;
  /// Appends the preview of the next checkpoint (null: it has none).
  void add(engine::SceneObject* preview);

  void onLateFrame() override;
};

}  // namespace content
