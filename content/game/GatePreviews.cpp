/*
 * Matches preview slots to checkpoint indices, switching on those beyond the path's current index
 * each late frame.
 */
#include "content/game/GatePreviews.h"

#include "engine/core/SceneObject.h"
#include "game/missions/MissionPath.h"

namespace content {

void GatePreviews::add(engine::SceneObject* preview) {
  // A null still takes a slot, so later previews keep their checkpoint's index.
  previews.emplace_back(this, "previews");
  if (preview) previews.back() = *preview;
}

void GatePreviews::onLateFrame() {
  int open = path->index;
  for (size_t i = 0; i < previews.size(); ++i) {
    engine::SceneObject* preview = previews[i].get();
    if (!preview) continue;
    // With index 2, slots 0 to 2 go dark and 3 onward stay on.
    bool ahead = static_cast<int>(i) > open;
    if (preview->activeSelf() != ahead) preview->setActive(ahead);
  }
}

}  // namespace content
