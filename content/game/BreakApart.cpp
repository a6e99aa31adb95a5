/*
 * Poses the shards afresh each frame from the clip's progress alone, keeping no state between
 * frames.
 */
#include "content/game/BreakApart.h"

#include <algorithm>

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"

namespace content {

void BreakApart::onFrame() {
  const engine::AnimationClipState& state = animation->clip(clip);
  // A zero-length clip counts as finished, which avoids dividing by zero.
  float progress = state.length > 0 ? std::clamp(state.time / state.length, 0.f, 1.f) : 1.f;
  // Fast at first, slowing as the shards spread.
  float out = 1 - (1 - progress) * (1 - progress);
  float size = std::max(0.05f, 1 - progress);
  for (Shard& shard : shards) {
    // At half progress `out` is 0.75, so 16.5 of the default 22.
    shard.object->transform().setLocalPosition(shard.way.normalized() * (reach * out));
    shard.object->transform().setLocalScale({size, size, size});
  }
}

}  // namespace content
