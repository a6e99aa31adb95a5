/*
 * Polls the cue each frame and disables itself after switching the target on.
 */
#include "content/game/SwitchOnWith.h"

#include "engine/core/SceneObject.h"

namespace content {

void SwitchOnWith::onFrame() {
  if (!cue->activeInHierarchy()) return;
  target->setActive(true);
  setEnabled(false);
}

}  // namespace content
