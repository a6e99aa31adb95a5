#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace platform {

class MinimapItem;

/// A place on the minimap: x to the right, y up, 1 at the map's edge.
struct MinimapPoint {
  float x = 0;
  float y = 0;
};

/// The minimap: a top-down map that follows its target object and shows the scene's minimap
/// items as icons.
class Minimap : public engine::Component {
 public:
  /// The object the map centres on; while it is unset or gone the map stays where it was.
  engine::Ref<engine::SceneObject> target{this, "target"};
  /// World metres from the centre to the map's edge (> 0).
  float range = 250;
  /// The map turns with the target, so that the target's forward points up.
  bool rotateWithTarget = true;

  /// Follows `object` from now on, and centres on it at once.
  void setTarget(engine::SceneObject& object);
  /// The world point the map is centred on, as of the last frame (or `setTarget`).
  engine::Vector3 center() const { return center_; }
  /// The target's heading in degrees, clockwise from world forward (+z), as of the last frame.
  float heading() const { return heading_; }
  /// Where the world point `world` falls on the map.
  MinimapPoint toMap(engine::Vector3 world) const;
  /// The items whose icons the map shows now, in the order they appeared.
  const std::vector<MinimapItem*>& items() const;

  /// Follows the target after everything moved this frame.
  void onLateFrame() override;

 private:
  void follow();

  engine::Vector3 center_;
  float heading_ = 0;
};

}  // namespace platform
