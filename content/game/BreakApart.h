#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class LegacyAnimation;
class SceneObject;
}  // namespace engine

namespace content {

/// A target breaking: its shards fly out from the centre and shrink away as the clip `clip`
/// of `animation` plays from its start to its end; the clip's speed sets how fast.
class BreakApart : public engine::Component {
 public:
  engine::Ref<engine::LegacyAnimation> animation{this, "animation"};
  std::string clip = "Break";
  /// Each shard and the way it flies (a direction in the parent's frame, any length).
  struct Shard {
    engine::Ref<engine::SceneObject> object{nullptr, "BreakApart.shards.object"};
    engine::Vector3 way;
  };
  std::vector<Shard> shards;
  /// How far a shard flies by the clip's end, world units.
  float reach = 22;

  void onFrame() override;
};

}  // namespace content
